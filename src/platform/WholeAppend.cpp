#include "WholeAppend.h"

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

}

WholeAppend WholeAppend::to(const QString& localPath, QByteArrayView bytes, mode_t mode)
{
    return opened(localPath, bytes, O_CREAT, mode);
}

WholeAppend WholeAppend::toExisting(const QString& localPath, QByteArrayView bytes)
{
    // Nor into anything but a plain file: a FIFO there neither holds the bytes nor lets the open return.
    return opened(localPath, bytes, O_NOFOLLOW | O_NONBLOCK, 0);
}

WholeAppend WholeAppend::opened(const QString& localPath, QByteArrayView bytes, int flags, mode_t mode)
{
    WholeAppend result;
    const QByteArray name = QFile::encodeName(localPath);
    struct stat info { };
    const int fd = ::open(name.constData(), O_WRONLY | O_APPEND | O_CLOEXEC | flags, mode);
    if (fd < 0) {
        const int error = errno;
        if (::stat(name.constData(), &info) == 0) result.sizeBefore = info.st_size;
        return failed(result, error);
    }
    if (::fstat(fd, &info) != 0 || ((flags & O_NOFOLLOW) && !S_ISREG(info.st_mode))) {
        ::close(fd);
        return failed(result, EINVAL);
    }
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
