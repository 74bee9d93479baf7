#include "WholeAppend.h"

#include "DamagedFile.h"
#include "Log.h"
#include "PlainFile.h"

#include <QFile>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

WholeAppend failed(WholeAppend result, int error)
{
    result.noSpace = error == ENOSPC || error == EDQUOT;
    result.errorNumber = error;
    result.error = QString::fromLocal8Bit(std::strerror(error));
    return result;
}

// What is planted at the name instead of a file of the program's own: empty when there is none.
QString plantIn(const struct stat& info)
{
    const QString kind = PlainFile::kindOf(info);
    if (!kind.isEmpty()) return kind;
    return info.st_uid == ::geteuid() ? QString() : QStringLiteral("a file of another user");
}

WholeAppend refused(WholeAppend result, const QString& localPath, const QString& plant)
{
    DamagedFile::reportPlant(localPath, plant);
    result.planted = true;
    result.error = plant + QStringLiteral(", not a plain file of the program's own");
    return result;
}
}

WholeAppend WholeAppend::to(const QString& localPath, QByteArrayView bytes, mode_t mode)
{
    return opened(localPath, bytes, O_CREAT, mode);
}

WholeAppend WholeAppend::toOwnLog(const QString& localPath, QByteArrayView bytes)
{
    struct stat info { };
    if (::lstat(QFile::encodeName(localPath).constData(), &info) == 0 && S_ISLNK(info.st_mode)) {
        const QString aside = DamagedFile::setAside(localPath);
        if (!aside.isEmpty())
            qCWarning(logPlatform).noquote() << "a link planted at" << localPath << "is set aside as" << aside
                                             << "- the program writes its own file there";
    }
    return to(localPath, bytes);
}

WholeAppend WholeAppend::toExisting(const QString& localPath, QByteArrayView bytes)
{
    return opened(localPath, bytes, 0, 0);
}

WholeAppend WholeAppend::opened(const QString& localPath, QByteArrayView bytes, int flags, mode_t mode)
{
    WholeAppend result;
    const QByteArray name = QFile::encodeName(localPath);
    struct stat info { };
    // Never through a link at the name, nor into anything but a plain file of
    // the program's own: a FIFO there neither holds the bytes nor lets a
    // blocking open return.
    const int fd
        = ::open(name.constData(), O_WRONLY | O_APPEND | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | flags, mode);
    if (fd < 0) {
        const int error = errno;
        if (::lstat(name.constData(), &info) != 0) return failed(result, error);
        if (const QString plant = plantIn(info); !plant.isEmpty()) return refused(result, localPath, plant);
        result.sizeBefore = info.st_size;
        return failed(result, error);
    }
    if (::fstat(fd, &info) != 0) {
        const int error = errno;
        ::close(fd);
        return failed(result, error);
    }
    if (const QString plant = plantIn(info); !plant.isEmpty()) {
        ::close(fd);
        return refused(result, localPath, plant);
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    result.sizeBefore = info.st_size;
    const char* at = bytes.data();
    qsizetype left = bytes.size();
    int error = 0;
    while (left > 0) {
        const ssize_t done = ::write(fd, at, size_t(left));
        if (done < 0 && errno == EINTR) continue;
        if (done <= 0) {
            error = done == 0 ? ENOSPC : errno;
            break;
        }
        at += done;
        left -= done;
    }
    // What landed of the bytes goes again; should that fail, the failure is
    // told as it is, not as a want of room, so that nobody asks for the bytes again.
    if (error != 0 && left < bytes.size() && ::ftruncate(fd, result.sizeBefore) != 0) error = errno;
    if (::close(fd) != 0 && error == 0) error = errno;
    if (error != 0) return failed(result, error);
    result.written = true;
    return result;
}
