#include "FileBeside.h"

#include "Log.h"
#include "RuntimeError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QMutex>
#include <QSet>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {

// The temporary file's name: the file's, a mark of the program's own, and mkstemp's six characters.
constexpr QLatin1StringView TemporaryMark(".pellior-");
constexpr int RandomPart = 6;
// A temporary file younger than this may be one a writer has just made and not locked yet.
constexpr int FreshSeconds = 5;

// The process's umask, read without setting it (umask() sets it for every thread while it reads).
mode_t processUmask()
{
    static const mode_t mask = [] {
        QFile status(QStringLiteral("/proc/self/status"));
        if (status.open(QIODevice::ReadOnly))
            for (const QByteArray& line : status.readAll().split('\n'))
                if (line.startsWith("Umask:")) return mode_t(line.mid(6).trimmed().toUInt(nullptr, 8) & 0777);
        return mode_t(022);
    }();
    return mask;
}

// True the first time this run that the folder is swept.
bool firstSweep(const QString& localFolder)
{
    static QMutex guard;
    static QSet<QString> swept;
    const QMutexLocker lock(&guard);
    const QString folder = QDir::cleanPath(localFolder);
    if (swept.contains(folder)) return false;
    swept.insert(folder);
    return true;
}

// Each folder is swept of what a kill left there at its first write of the
// run, unless the start swept it already.
void sweepOnce(const QString& localPath)
{
    const QString folder = QFileInfo(localPath).absolutePath();
    if (firstSweep(folder)) FileBeside::sweepLeftovers(folder);
}

}

FileBeside::FileBeside(const QString& localPath)
    : m_target(localPath)
    , m_temporary(QFile::encodeName(localPath + TemporaryMark) + QByteArray(RandomPart, 'X'))
{
    sweepOnce(localPath);
    m_fd = ::mkostemp(m_temporary.data(), O_CLOEXEC);
    if (m_fd < 0) {
        fail("create");
        return;
    }
    // Locked while it lives, through a second descriptor that outlasts the write's close.
    ::flock(m_fd, LOCK_EX | LOCK_NB);
    m_lockFd = ::fcntl(m_fd, F_DUPFD_CLOEXEC, 0);
}

FileBeside::~FileBeside()
{
    if (m_fd >= 0) ::close(m_fd);
    if (!m_renamed && !m_temporary.endsWith("XXXXXX")) ::unlink(m_temporary.constData());
    if (m_lockFd >= 0) ::close(m_lockFd);
}

mode_t FileBeside::modeFor(const QString& localPath, bool ownerOnly)
{
    if (ownerOnly) return 0600;
    // What stands at the name itself, never what a link there leads to.
    struct stat old {};
    const bool own = ::lstat(QFile::encodeName(localPath).constData(), &old) == 0 && S_ISREG(old.st_mode)
        && old.st_uid == ::geteuid();
    return (own ? old.st_mode & 0666 : 0644) & ~processUmask();
}

bool FileBeside::isTemporaryName(QStringView name)
{
    const qsizetype mark = name.size() - RandomPart - TemporaryMark.size();
    if (mark < 1 || name.mid(mark, TemporaryMark.size()) != TemporaryMark) return false;
    for (const QChar c : name.last(RandomPart))
        if (!(c.isLetterOrNumber() && c.unicode() < 128)) return false;
    return true;
}

int FileBeside::sweepLeftovers(const QString& localFolder)
{
    firstSweep(localFolder);
    int removed = 0;
    const QByteArray folder = QFile::encodeName(localFolder);
    DIR* listing = ::opendir(folder.constData());
    if (!listing) return 0;
    const int folderFd = ::dirfd(listing);
    timespec now {};
    ::clock_gettime(CLOCK_REALTIME, &now);
    while (const dirent* entry = ::readdir(listing)) {
        if (!isTemporaryName(QFile::decodeName(entry->d_name))) continue;
        const int fd = ::openat(folderFd, entry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) continue;
        struct stat info {};
        // Only a plain file of the program's own, made a while ago, that no writer holds.
        if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == ::geteuid()
            && now.tv_sec - info.st_mtim.tv_sec >= FreshSeconds && ::flock(fd, LOCK_EX | LOCK_NB) == 0
            && ::unlinkat(folderFd, entry->d_name, 0) == 0)
            ++removed;
        ::close(fd);
    }
    ::closedir(listing);
    if (removed > 0)
        qCInfo(logPlatform).noquote() << removed << "temporary files that a kill during a write left in"
                                      << localFolder << "are removed";
    return removed;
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

void FileBeside::setOwnerOnly() { m_ownerOnly = true; }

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

int FileBeside::sweepLeftoversBelow(const QString& localFolder)
{
    int removed = sweepLeftovers(localFolder);
    const QDir folder(localFolder);
    for (const QString& name : folder.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks))
        removed += sweepLeftovers(folder.filePath(name));
    return removed;
}

bool FileBeside::finish()
{
    if (m_fd < 0) return false;
    if (::fchmod(m_fd, modeFor(m_target, m_ownerOnly)) != 0) return fail("set the mode of");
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
    ::close(std::exchange(m_lockFd, -1));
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
