#include "PlainFile.h"

#include "DamagedFile.h"

#include <QFile>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

QString PlainFile::kindOf(const struct stat& info)
{
    if (S_ISREG(info.st_mode)) return {};
    if (S_ISFIFO(info.st_mode)) return QStringLiteral("a FIFO");
    if (S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode)) return QStringLiteral("a device");
    if (S_ISDIR(info.st_mode)) return QStringLiteral("a folder");
    if (S_ISLNK(info.st_mode)) return QStringLiteral("a link");
    return QStringLiteral("a socket");
}

PlainFile::Outcome PlainFile::tryOpen(QFile& file, QIODevice::OpenMode mode, QString& why)
{
    const bool writes = mode & QIODevice::WriteOnly;
    const int flags = O_CLOEXEC | O_NONBLOCK | (writes ? O_RDWR | O_CREAT | O_NOFOLLOW : O_RDONLY);
    const int fd = ::open(QFile::encodeName(file.fileName()).constData(), flags, 0666);
    if (fd < 0) {
        const int error = errno;
        if ((error == ELOOP && writes) || error == EISDIR) {
            why = error == EISDIR ? QStringLiteral("a folder") : QStringLiteral("a link");
            return Outcome::Planted;
        }
        why = QString::fromLocal8Bit(std::strerror(error));
        return error == ENOENT ? Outcome::Missing : Outcome::Failed;
    }
    struct stat info { };
    why = ::fstat(fd, &info) == 0 ? kindOf(info) : QString::fromLocal8Bit(std::strerror(errno));
    if (why.isEmpty()) {
        // Reads and writes of a plain file wait for the disk as ever.
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
        if (file.open(fd, mode, QFileDevice::AutoCloseHandle)) return Outcome::Opened;
        why = file.errorString();
    }
    ::close(fd);
    return S_ISREG(info.st_mode) || info.st_mode == 0 ? Outcome::Failed : Outcome::Planted;
}

bool PlainFile::open(QFile& file, QIODevice::OpenMode mode, QString* error)
{
    QString why;
    const Outcome outcome = tryOpen(file, mode, why);
    if (outcome == Outcome::Planted) DamagedFile::reportPlant(file.fileName(), why);
    if (error) *error = outcome == Outcome::Planted ? QString() : why;
    return outcome == Outcome::Opened;
}
