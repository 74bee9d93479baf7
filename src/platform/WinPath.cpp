#include "WinPath.h"

#include "RuntimeError.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <chrono>
#include <mutex>
#include <sys/stat.h>

namespace WinPath {

namespace {

bool isDriveForm(const QString& path)
{
    return path.size() >= 2 && path[1] == u':' && path[0].isLetter() && path[0].unicode() < 128;
}

// The entry of `folder` named `name` without regard to case, or `name` itself.
QString listedEntry(const QString& folder, const QString& name)
{
    const QStringList entries = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& entry : entries)
        if (entry.compare(name, Qt::CaseInsensitive) == 0) return entry;
    return name;
}

// The components of a path from its root, "." and ".." taken out: ".." at the
// root stays there, as it does on a drive.
QStringList components(const QString& rest)
{
    static const QRegularExpression separators(QStringLiteral("[\\\\/]"));
    QStringList parts;
    for (const QString& part : rest.split(separators, Qt::SkipEmptyParts)) {
        if (part == u'.') continue;
        if (part == QLatin1String("..")) {
            if (!parts.isEmpty()) parts.removeLast();
            continue;
        }
        parts << part;
    }
    return parts;
}

QString findDriveFolder(const QString& root, QChar letter)
{
    const QString upper = root + u'/' + letter.toUpper();
    if (QFileInfo(upper).isDir()) return upper;
    const QString lower = root + u'/' + letter.toLower();
    return QFileInfo(lower).isDir() ? lower : upper;
}

// How a folder stands: an entry made, removed or renamed in it changes it.
struct FolderStamp {
    ino_t inode = 0;
    timespec modified {};
    bool operator==(const FolderStamp& other) const
    {
        return inode == other.inode && modified.tv_sec == other.modified.tv_sec
            && modified.tv_nsec == other.modified.tv_nsec;
    }
};

std::optional<FolderStamp> folderStamp(const QString& folder)
{
    struct stat info {};
    if (::stat(QFile::encodeName(folder).constData(), &info) != 0 || !S_ISDIR(info.st_mode)) return std::nullopt;
    return FolderStamp { info.st_ino, info.st_mtim };
}

qint64 nowMs()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// How long a resolution stands before its folder is looked at again.
constexpr qint64 LookAgainAfterMs = 1000;

// Resolutions of paths whose folders all exist: a path is resolved once, and
// looked at again once a second at most, by its folder's own stamp alone.
// A folder renamed or removed further up shows as a failed operation on the
// path, and its caller looks again (lookAgain()).
class ResolvedPaths {
public:
    struct Entry {
        QString local;
        QString folder; // the local folder the path's last component lives in
        FolderStamp stamp;
        bool asAsked = false; // the last component is spelt as the path spells it
        qint64 checkedMs = 0;
    };

    std::optional<QString> find(const QString& key)
    {
        std::lock_guard lock(m_mutex);
        auto it = m_entries.find(key);
        if (it == m_entries.end()) return std::nullopt;
        const qint64 now = nowMs();
        if (now - it->checkedMs >= LookAgainAfterMs) {
            const auto stamp = folderStamp(it->folder);
            // A folder whose files are rewritten every second changes all the
            // time: what was found in it stands while it is there, or while
            // it is absent under the name asked for (a file the program
            // deletes and writes again), so that the folder is not listed
            // again (a listing waits for any write in the folder that its
            // drive holds up).
            if (!stamp || (stamp != it->stamp && !it->asAsked && !QFileInfo::exists(it->local))) {
                m_entries.erase(it);
                return std::nullopt;
            }
            it->stamp = *stamp;
            it->checkedMs = now;
        }
        return it->local;
    }

    void keep(const QString& key, const QString& local, const QString& folder, bool asAsked = false)
    {
        const auto stamp = folderStamp(folder);
        if (!stamp) return;
        std::lock_guard lock(m_mutex);
        // Bounded: paths the program asks for again and again are few.
        if (m_entries.size() >= 4096) m_entries.clear();
        m_entries.insert(key, { local, folder, *stamp, asAsked, nowMs() });
    }

    void forget(const QString& key)
    {
        std::lock_guard lock(m_mutex);
        m_entries.remove(key);
    }

private:
    std::mutex m_mutex;
    QHash<QString, Entry> m_entries;
};

ResolvedPaths& resolvedPaths()
{
    static ResolvedPaths paths;
    return paths;
}

// Drive folders found, by the drives root and letter; a drive not mapped is looked for every time.
ResolvedPaths& driveFolders()
{
    static ResolvedPaths folders;
    return folders;
}

// The folder of a mapped drive; nothing for a drive that is not mapped.
std::optional<QString> mappedFolder(QChar letter)
{
    const QString root = drivesRoot();
    const QString key = root + u'|' + letter.toUpper();
    if (auto known = driveFolders().find(key)) return known;
    const QString folder = findDriveFolder(root, letter);
    if (!QFileInfo(folder).isDir()) return std::nullopt;
    driveFolders().keep(key, folder, root);
    return folder;
}

QString driveFolder(QChar letter)
{
    return mappedFolder(letter).value_or(drivesRoot() + u'/' + letter.toUpper());
}

// The path's key among the resolutions: the drives root is part of what it means.
QString keyOf(const QString& path) { return drivesRoot() + u'|' + path; }

// Resolves `path` afresh; `folderFound` tells whether every folder on the way to its last component exists.
QString resolve(const QString& path, bool& folderFound, QString& folder)
{
    QString base;
    QString rest;
    if (isDriveForm(path)) {
        base = driveFolder(path[0]);
        rest = path.mid(2);
    } else if (path.startsWith(u'/') || path.startsWith(u'\\')) {
        base = QStringLiteral("/");
        rest = path;
    } else {
        folderFound = false;
        return QString(path).replace(u'\\', u'/');
    }
    QString local = base;
    bool resolving = true;
    const QStringList parts = components(rest);
    folderFound = !parts.isEmpty() && QFileInfo(base).isDir();
    for (qsizetype i = 0; i < parts.size(); ++i) {
        folder = local.endsWith(u'/') ? local : local + u'/';
        local = folder + parts[i];
        if (!resolving) continue;
        // One look at the disk for a name spelt as it is stored; the folder is
        // listed only when it is spelt otherwise.
        QFileInfo entry(local);
        if (!entry.exists()) {
            local = folder + listedEntry(folder, parts[i]);
            entry = QFileInfo(local);
        }
        resolving = entry.isDir();
        if (!resolving && i + 1 < parts.size()) folderFound = false;
    }
    return local;
}

}

QString drivesRoot()
{
    const QString env = qEnvironmentVariable("PELLIOR_DRIVES");
    if (!env.isEmpty()) return QDir::cleanPath(env);
    return QDir::homePath() + QStringLiteral("/.local/share/pellior/drives");
}

QString programFolder()
{
    const QString env = qEnvironmentVariable("PELLIOR_PROGRAM_DIR");
    if (!env.isEmpty()) return QDir::cleanPath(env);
    return QCoreApplication::applicationDirPath();
}

Located locate(const QString& path)
{
    const QString key = keyOf(path);
    if (auto known = resolvedPaths().find(key)) return { *known, true };
    bool folderFound = false;
    QString folder;
    const QString local = resolve(path, folderFound, folder);
    if (folderFound)
        resolvedPaths().keep(key, local, folder,
            QFileInfo(local).fileName() == path.mid(qMax(path.lastIndexOf(u'\\'), path.lastIndexOf(u'/')) + 1));
    else
        folderFound = QFileInfo(QFileInfo(local).absolutePath()).isDir();
    return { local, folderFound };
}

QString toLocal(const QString& path) { return locate(path).local; }

void lookAgain(const QString& path) { resolvedPaths().forget(keyOf(path)); }

QString toWindows(const QString& localPath)
{
    const QString root = drivesRoot() + u'/';
    const QString clean = QDir::cleanPath(localPath);
    if (!clean.startsWith(root)) return clean;
    const QString inside = clean.mid(root.size());
    if (inside.isEmpty() || (inside.size() > 1 && inside[1] != u'/')) return clean;
    QString rest = inside.mid(1);
    rest.replace(u'/', u'\\');
    return QString(inside[0].toUpper()) + u':' + (rest.isEmpty() ? QStringLiteral("\\") : rest);
}

bool driveMapped(QChar letter) { return mappedFolder(letter).has_value(); }

QStringList mappedDrives()
{
    QStringList letters;
    for (char c = 'A'; c <= 'Z'; ++c)
        if (driveMapped(QChar(c))) letters << QString(QChar(c));
    return letters;
}

QChar driveOf(const QString& path) { return isDriveForm(path) ? path[0].toUpper() : QChar(); }

void requireDrive(const QString& path, int errorNumber)
{
    const QChar drive = driveOf(path);
    if (!drive.isNull() && !driveMapped(drive)) raiseError(errorNumber);
}

namespace {
// Whether `test` holds for the path's local file, looked for afresh before it is denied.
bool holdsFor(const QString& path, bool (QFileInfo::*test)() const)
{
    requireDrive(path, Err::BadFileName);
    if ((QFileInfo(toLocal(path)).*test)()) return true;
    lookAgain(path);
    return (QFileInfo(toLocal(path)).*test)();
}
}

bool fileExists(const QString& path) { return holdsFor(path, &QFileInfo::isFile); }

bool folderExists(const QString& path) { return holdsFor(path, &QFileInfo::isDir); }

}
