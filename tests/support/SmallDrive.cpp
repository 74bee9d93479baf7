/*
 * Mounts a tmpfs of a fixed size on a folder, so that running out of room can be tried for real.
 * Filling writes one hidden file until no byte fits, and making room deletes that file. A failed
 * mount is kept as a reason to report.
 */
#include "SmallDrive.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

namespace {
QByteArray fillerOf(const QString& folder) { return QFile::encodeName(folder + QStringLiteral("/.filler")); }
}

SmallDrive::SmallDrive(const QString& folder, int kilobytes)
    : m_folder(folder)
{
    QDir().mkpath(folder);
    const QByteArray options = "size=" + QByteArray::number(kilobytes) + "k";
    m_mounted = ::mount("tmpfs", QFile::encodeName(folder).constData(), "tmpfs", MS_NOSUID | MS_NODEV, options.constData()) == 0;
    if (!m_mounted) m_why = QStringLiteral("cannot mount a small file system here: %1").arg(std::strerror(errno));
}

SmallDrive::~SmallDrive()
{
    // A lazy unmount takes the folder away at once, even if a file on it is still open.
    if (m_mounted) ::umount2(QFile::encodeName(m_folder).constData(), MNT_DETACH);
}

bool SmallDrive::fill()
{
    const int fd = ::open(fillerOf(m_folder).constData(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    // A drive with no room even for the new file is full already.
    if (fd < 0) return errno == ENOSPC;
    const QByteArray page(4096, 'f');
    // The chunk halves from 4096 bytes down to 1 whenever a write falls short, so the last gap is
    // filled to the byte.
    for (qsizetype chunk = page.size(); chunk > 0; chunk /= 2) {
        while (::write(fd, page.constData(), size_t(chunk)) == chunk) { }
    }
    // Read before the close, which may change errno.
    const bool full = errno == ENOSPC;
    ::close(fd);
    return full;
}

void SmallDrive::makeRoom() { ::unlink(fillerOf(m_folder).constData()); }
