#include "WinPath.h"

#include "RuntimeError.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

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

QString driveFolder(QChar letter)
{
    const QString root = drivesRoot();
    const QString upper = root + u'/' + letter.toUpper();
    if (QFileInfo(upper).isDir()) return upper;
    const QString lower = root + u'/' + letter.toLower();
    return QFileInfo(lower).isDir() ? lower : upper;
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

QString toLocal(const QString& path)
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
        return QString(path).replace(u'\\', u'/');
    }
    QString local = base;
    bool resolving = true;
    for (const QString& part : components(rest)) {
        const QString folder = local.endsWith(u'/') ? local : local + u'/';
        local = folder + part;
        if (!resolving) continue;
        // One look at the disk for a name spelt as it is stored; the folder is
        // listed only when it is spelt otherwise.
        QFileInfo entry(local);
        if (!entry.exists()) {
            local = folder + listedEntry(folder, part);
            entry = QFileInfo(local);
        }
        resolving = entry.isDir();
    }
    return local;
}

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

bool driveMapped(QChar letter) { return QFileInfo(driveFolder(letter)).isDir(); }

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

bool fileExists(const QString& path)
{
    requireDrive(path, Err::BadFileName);
    return QFileInfo(toLocal(path)).isFile();
}

bool folderExists(const QString& path)
{
    requireDrive(path, Err::BadFileName);
    return QFileInfo(toLocal(path)).isDir();
}

}
