/*
 * Classifies the device behind a drive letter. The letter is turned into a local folder, the
 * folder into its mounted device and file system, and the device into a sysfs disk folder, whose
 * path and small files give the bus and the removable flag. A step that finds nothing hands on an
 * empty string, which the public functions turn into their defaults. setSources() replaces the
 * shared sources for later calls.
 */
#include "DeviceInfo.h"

#include "platform/WinPath.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>

namespace modDevInfo {

namespace {

Sources& sources()
{
    static Sources s;
    return s;
}

MountFacts mountOf(const QString& localFolder)
{
    if (sources().mountOf) return sources().mountOf(localFolder);
    const QStorageInfo storage(localFolder);
    return { QString::fromLocal8Bit(storage.device()), QString::fromLocal8Bit(storage.fileSystemType()) };
}

// The local folder of the drive named by `drive`'s first character, or empty when it is not mapped.
QString driveFolder(const QString& drive)
{
    if (drive.isEmpty() || !drive[0].isLetter() || !WinPath::driveMapped(drive[0])) return {};
    return WinPath::toLocal(QString(drive[0]) + QStringLiteral(":\\"));
}

// The sysfs folder of the whole disk behind a device such as "/dev/sdb1".
QString diskFolder(const QString& device)
{
    if (!device.startsWith(QStringLiteral("/dev/"))) return {};
    const QString name = QFileInfo(device).fileName();
    // Entries here are links; the resolved path names the buses on the way to the disk, which
    // busOf() searches. A missing entry resolves to an empty string.
    QString folder
        = QFileInfo(sources().sysRoot + QStringLiteral("/class/block/") + name).canonicalFilePath();
    if (folder.isEmpty()) return {};
    // A partition's folder lies inside its disk's folder, so .../sdb/sdb1 becomes .../sdb.
    if (QFileInfo::exists(folder + QStringLiteral("/partition"))) folder = QFileInfo(folder).path();
    return folder;
}

// An unreadable file gives an empty result, which callers take as "not 1". Trimming drops the line
// end that sysfs adds.
QByteArray readSmall(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.read(64).trimmed() : QByteArray();
}

// The order matters: USB and ATA disks are also named sd, so their paths are tested before the
// name falls back to SCSI.
qint32 busOf(const QString& diskFolder)
{
    const QString name = QFileInfo(diskFolder).fileName();
    if (diskFolder.contains(QStringLiteral("/usb"))) return 7;
    if (name.startsWith(QStringLiteral("nvme"))) return 17;
    if (name.startsWith(QStringLiteral("mmcblk"))) return 12;
    if (diskFolder.contains(QStringLiteral("/ata"))) return name.startsWith(QStringLiteral("sr")) ? 2 : 3;
    if (name.startsWith(QStringLiteral("sd")) || name.startsWith(QStringLiteral("sr"))) return 1;
    return 0;
}

bool isOptical(const QString& diskFolder, const QString& fsType)
{
    return fsType == u"iso9660" || fsType == u"udf" || QFileInfo(diskFolder).fileName().startsWith(u"sr");
}

}

void setSources(Sources s) { sources() = std::move(s); }

BusTypeRecord GetBusType(const QString& drive)
{
    const QString folder = driveFolder(drive);
    if (folder.isEmpty()) return {};
    const QString disk = diskFolder(mountOf(folder).device);
    if (disk.isEmpty()) return {};
    BusTypeRecord record;
    // Set once a disk is found, even if its bus stays 0.
    record.valid = true;
    record.busType = busOf(disk);
    record.removable = readSmall(disk + QStringLiteral("/removable")) == "1";
    return record;
}

QString GetBusTypeName(const QString& drive)
{
    // The table ends at 8, so SD (12) and NVMe (17) give an empty name.
    static const char* const names[]
        = { "Unknown", "SCSI", "ATAPI", "ATA", "1394", "SSA", "Fibre", "USB", "RAID" };
    const qint32 bus = GetBusType(drive).busType;
    return bus >= 0 && bus < qint32(std::size(names)) ? QString::fromLatin1(names[bus]) : QString();
}

// Network and RAM file systems are settled first, as they need no disk. Optical comes before
// removable because optical drives report themselves removable too. Whatever has a device or file
// system but fits no test counts as fixed.
int GetDriveType(const QString& drive)
{
    const QString folder = driveFolder(drive);
    if (folder.isEmpty()) return 1;
    const MountFacts facts = mountOf(folder);
    static const QStringList network = { "nfs", "nfs4", "cifs", "smb3", "smbfs", "fuse.sshfs", "9p", "afs" };
    if (network.contains(facts.fsType)) return 4;
    if (facts.fsType == u"tmpfs" || facts.fsType == u"ramfs") return 6;
    const QString disk = diskFolder(facts.device);
    if (isOptical(disk, facts.fsType)) return 5;
    if (!disk.isEmpty() && readSmall(disk + QStringLiteral("/removable")) == "1") return 2;
    if (facts.device.isEmpty() && facts.fsType.isEmpty()) return 0;
    return 3;
}

}
