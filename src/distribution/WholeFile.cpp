/*
 * Writes in a loop, closes and then renames, with every failure leaving through one exit that
 * removes the temporary file.
 */
#include "WholeFile.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

bool writeWholeFile(const QString& path, const QByteArray& bytes, QString* why)
{
    const QByteArray target = QFile::encodeName(path);
    const QByteArray temporary = QFile::encodeName(
        QFileInfo(path).absolutePath() + QStringLiteral("/.") + QFileInfo(path).fileName() + QStringLiteral(".tmp"));
    // The error comes in as a value, read before unlink can overwrite errno.
    const auto fail = [&](int error) {
        if (why) *why = QString::fromLocal8Bit(std::strerror(error));
        ::unlink(temporary.constData());
        return false;
    };
    const int fd = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return fail(errno);
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // A write that returns 0 sets no errno, so it is reported as a full disk.
            const int error = n < 0 ? errno : ENOSPC;
            ::close(fd);
            return fail(error);
        }
        done += n;
    }
    // close can still report a write error, so the rename waits for its result.
    if (::close(fd) != 0) return fail(errno);
    if (::rename(temporary.constData(), target.constData()) != 0) return fail(errno);
    return true;
}
