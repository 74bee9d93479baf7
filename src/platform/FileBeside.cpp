#include "FileBeside.h"

#include "RuntimeError.h"

#include <QFile>
#include <QLoggingCategory>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

FileBeside::FileBeside(const QString& localPath)
    : m_target(localPath)
    , m_temporary(QFile::encodeName(localPath) + ".XXXXXX")
{
    m_fd = ::mkstemp(m_temporary.data());
    if (m_fd < 0) {
        fail("create");
        return;
    }
    // The file keeps its permissions; a new one gets what files of the program get.
    struct stat old {};
    const mode_t mode = ::stat(QFile::encodeName(localPath).constData(), &old) == 0 ? old.st_mode & 07777 : 0644;
    ::fchmod(m_fd, mode);
}

FileBeside::~FileBeside()
{
    if (m_fd >= 0) ::close(m_fd);
    if (!m_renamed && !m_temporary.endsWith("XXXXXX")) ::unlink(m_temporary.constData());
}

bool FileBeside::fail(const char* step)
{
    m_noSpace = errno == ENOSPC || errno == EDQUOT;
    m_refused = refusal(errno);
    if (m_error.isEmpty())
        m_error = QStringLiteral("cannot %1 %2: %3").arg(QLatin1String(step), m_target, QString::fromLocal8Bit(std::strerror(errno)));
    return false;
}

bool FileBeside::refusal(int error)
{
    return error == ENOSPC || error == EDQUOT || error == EROFS || error == EACCES || error == EPERM || error == EIO;
}

void FileBeside::setOwnerOnly()
{
    if (m_fd >= 0) ::fchmod(m_fd, 0600);
}

bool FileBeside::write(QByteArrayView bytes)
{
    if (m_fd < 0) return false;
    const char* at = bytes.data();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t done = ::write(m_fd, at, size_t(left));
        if (done < 0 && errno == EINTR) continue;
        if (done <= 0) {
            if (done == 0) errno = ENOSPC;
            return fail("write");
        }
        at += done;
        left -= done;
    }
    return true;
}

bool FileBeside::finish()
{
    if (m_fd < 0) return false;
    // On disk before it takes the old file's place, so that a power cut leaves one or the other whole.
    const bool synced = ::fdatasync(m_fd) == 0 || fail("flush");
    const int fd = std::exchange(m_fd, -1);
    const bool closed = ::close(fd) == 0 || fail("close");
    return synced && closed;
}

bool FileBeside::renameOver()
{
    if (failed() || m_fd >= 0) return false;
    if (::rename(m_temporary.constData(), QFile::encodeName(m_target).constData()) != 0) return fail("rename over");
    m_renamed = true;
    return true;
}

QString FileBeside::replace(const QString& localPath, QByteArrayView bytes)
{
    FileBeside file(localPath);
    if (file.write(bytes) && file.finish()) file.renameOver();
    return file.error();
}

QString FileBeside::replaceOwnerOnly(const QString& localPath, QByteArrayView bytes)
{
    FileBeside file(localPath);
    file.setOwnerOnly();
    if (file.write(bytes) && file.finish()) file.renameOver();
    return file.error();
}

void FileBeside::replaceOrRaise(const QString& localPath, QByteArrayView bytes, const QLoggingCategory& category)
{
    const QString error = replace(localPath, bytes);
    if (error.isEmpty()) return;
    qCWarning(category).noquote() << "file write failed:" << error;
    raiseError(Err::PathFileAccess);
}
