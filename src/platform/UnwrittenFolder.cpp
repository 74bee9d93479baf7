/*
 * Looks after the folder of side files: creates it, names the files in it, reads them back and
 * checks where the paths inside them lead. make() has to succeed before a side file is written;
 * read() and removeCutWrites() do nothing when the folder fails its check. Faults come back as
 * text for the caller to report, not as exceptions. A path taken from a side file goes through
 * targetOf() or onMappedDrive() before it is used as a local one.
 */
#include "UnwrittenFolder.h"

#include "BoundedRead.h"
#include "DamagedFile.h"
#include "DiagnosticLog.h"
#include "WinPath.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace UnwrittenFolder {

namespace {

QString errorText(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

// The folder as it stands, not through a link; the fault, empty when it is the program's own.
QString faultOfFolder()
{
    struct stat info {};
    if (::lstat(QFile::encodeName(path()).constData(), &info) != 0) return errorText(errno);
    if (!S_ISDIR(info.st_mode)) return QStringLiteral("not a folder (a link or a file is in its place)");
    if (info.st_uid != ::geteuid()) return QStringLiteral("a folder of another user");
    return {};
}

// The bytes of a plain file, opened without following a link at its name.
UnwrittenFolder::SideFile readSide(const QString& name)
{
    SideFile side { name, {}, {} };
    // O_NOFOLLOW makes open fail with ELOOP when the name is a link, and O_NONBLOCK keeps a named
    // pipe from holding up the open until a writer comes.
    const int fd = ::open(QFile::encodeName(name).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        side.fault = errno == ELOOP ? QStringLiteral("a link") : errorText(errno);
        return side;
    }
    struct stat info {};
    // Checked on the open descriptor, so the file examined is the one read, even if its name is
    // given to another file meanwhile.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))
        side.fault = QStringLiteral("not a plain file");
    else if (info.st_size > BoundedRead::TextListLimit)
        side.fault = QStringLiteral("too large for a side file");
    QFile file;
    if (side.fault.isEmpty() && file.open(fd, QIODevice::ReadOnly)) {
        side.bytes = file.readAll();
        if (file.error() != QFileDevice::NoError) side.fault = file.errorString();
    }
    ::close(fd);
    // A QFile opened on a descriptor does not close it, hence the explicit close above.
    return side;
}

}

QString path() { return DiagnosticLog::folder() + QStringLiteral("/unwritten"); }

QString make()
{
    QDir().mkpath(DiagnosticLog::folder());
    // mkdir sets the owner-only mode at creation. A folder that exists already is no error here;
    // faultOfFolder decides whether it will do.
    if (::mkdir(QFile::encodeName(path()).constData(), 0700) != 0 && errno != EEXIST)
        return path() + QStringLiteral(": ") + errorText(errno);
    const QString fault = faultOfFolder();
    return fault.isEmpty() ? QString() : path() + QStringLiteral(": ") + fault;
}

QString sideFileNamed(const QString& key, QStringView suffix)
{
    // The same key gives the same name, so newer content for a file replaces the older. 20 of the
    // 40 hex digits are used, a length that removeCutWrites matches too.
    const QByteArray name = QCryptographicHash::hash(key.toUtf8(), QCryptographicHash::Sha1).toHex();
    return path() + u'/' + QString::fromLatin1(name.left(20)) + suffix.toString();
}

QList<SideFile> read(QStringView suffix)
{
    QList<SideFile> read;
    if (!faultOfFolder().isEmpty()) return read;
    // The filters let in links, folders and special files as well, so that readSide names a fault
    // for them instead of their being passed over.
    const QStringList names = QDir(path()).entryList(
        { u'*' + suffix.toString() }, QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString& name : names)
        read.append(readSide(path() + u'/' + name));
    return read;
}

std::optional<QString> onMappedDrive(const QString& path, QString& why)
{
    const QChar drive = WinPath::driveOf(path);
    if (drive.isNull()) {
        why = QStringLiteral("it names no file of a drive: ") + path;
        return std::nullopt;
    }
    if (!WinPath::driveMapped(drive)) {
        why = QStringLiteral("its drive is not mapped: ") + path;
        return std::nullopt;
    }
    const QString local = WinPath::toLocal(path);
    // Where its links lead counts, not how it is spelled: a folder on its way
    // may be a link planted to lead out of the drive.
    const QString root
        = QFileInfo(WinPath::toLocal(QString(drive) + QStringLiteral(":\\"))).canonicalFilePath();
    QString real = local;
    QString rest;
    // A file yet to be created has no canonical path, so the path is shortened to its nearest
    // existing folder. If "/d/a/b.txt" lacks the folder "a", rest grows from "/b.txt" to
    // "/a/b.txt" and real ends as "/d"; the rest is then joined to the resolved folder.
    while (QFileInfo(real).canonicalFilePath().isEmpty() && real.lastIndexOf(u'/') > 0) {
        rest.prepend(real.mid(real.lastIndexOf(u'/')));
        real.truncate(real.lastIndexOf(u'/'));
    }
    real = QFileInfo(real).canonicalFilePath() + rest;
    // The slash after the root keeps "/mnt/d2" from counting as inside "/mnt/d". An empty root is
    // refused first, since every absolute path would begin with the slash alone.
    if (WinPath::driveOf(WinPath::toWindows(local)) != drive || root.isEmpty()
        || !real.startsWith(root + u'/')) {
        why = QStringLiteral("it names a file outside its drive: ") + path;
        return std::nullopt;
    }
    return local;
}

std::optional<QString> targetOf(const QString& sideFile, const QString& path, QStringView suffix, QString& why)
{
    const std::optional<QString> local = onMappedDrive(path, why);
    // Filed under the key the writer gives the file: its local path, lower case.
    if (local && sideFileNamed(local->toLower(), suffix) != sideFile) {
        why = QStringLiteral("it is not the side file of the file it names: ") + path;
        return std::nullopt;
    }
    return local;
}

QString setAside(const QString& sideFile)
{
    const QString aside = DamagedFile::copyName(sideFile);
    // Returns the new name, or an empty text when the rename failed and the side file is still
    // where it was.
    return ::rename(QFile::encodeName(sideFile).constData(), QFile::encodeName(aside).constData()) == 0 ? aside
                                                                                                         : QString();
}

int removeCutWrites()
{
    if (!faultOfFolder().isEmpty()) return 0;
    // The temporary names of FileBeside: the side file's name, its mark (none
    // before the mark was given) and six characters.
    static const QRegularExpression cut(
        QStringLiteral("^[0-9a-f]{20}\\.(lines|content)\\.(pellior-)?[A-Za-z0-9]{6}$"));
    int removed = 0;
    const QDir folder(path());
    // A finished side file ends at its suffix and does not match. unlink removes a link itself,
    // not what it points to, and fails on a folder, which is then not counted.
    for (const QString& name : folder.entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot))
        if (cut.match(name).hasMatch() && ::unlink(QFile::encodeName(folder.filePath(name)).constData()) == 0) ++removed;
    return removed;
}

}
