#pragma once

#include <QString>
#include <functional>

// What kind of device holds a drive, found from the mount table and the
// kernel's block-device information (sysfs), in the numbers Windows gives.
namespace modDevInfo {

struct BusTypeRecord {
    bool valid = false;
    qint32 busType = 0; // 0 Unknown, 1 SCSI, 2 ATAPI, 3 ATA, 7 USB, 12 SD, 17 NVMe, ...
    bool removable = false;
    QString vendor, product, revision; // left empty
};

// The bus of the device behind the drive of `drive`'s first character;
// all zero when there is none.
BusTypeRecord GetBusType(const QString& drive);
// The bus type's name ("USB", "ATA", ...); "Unknown" for a drive without one.
QString GetBusTypeName(const QString& drive);

// The drive type of `drive`'s first character as Windows numbers it:
// 0 unknown, 1 no such drive, 2 removable, 3 fixed, 4 network, 5 optical, 6 RAM disk.
int GetDriveType(const QString& drive);

// Where the facts come from; tests give their own.
struct MountFacts {
    QString device; // "/dev/sdb1"; empty when no block device holds the folder
    QString fsType; // "ext4", "vfat", "nfs", ...
};
struct Sources {
    QString sysRoot = QStringLiteral("/sys");
    // The mount facts of a local folder; the real mount table when unset.
    std::function<MountFacts(const QString& localFolder)> mountOf;
};
void setSources(Sources sources);

}
