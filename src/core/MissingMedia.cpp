#include "MissingMedia.h"

#include "DataFiles.h"
#include "PlaylistFile.h"
#include "platform/FolderEntry.h"
#include "platform/TextFile.h"
#include "platform/VbValue.h"
#include "platform/WinPath.h"

#include <QCoreApplication>
#include <QFile>

namespace MissingMedia {

namespace {

constexpr int ZoneWidth = 14;

// Codes 90 to 100 name no folder: pseudo entries, skipped by their name.
bool withoutFolder(int code) { return code >= 90 && code <= 100; }

// A code without a folder slot (a category the operator removed, or one no
// version of the program ever wrote) names no folder: its entry is reported.
QString slot(const QStringList& list, int index)
{
    if (index < 0 || index >= list.size()) return {};
    return list[index];
}

QString join(const QString& folder, const QString& name) { return folder.trimmed() + u'\\' + name; }

// The file in `folder`; none without a folder, or for a name that leads out of it.
QString inFolder(const QString& folder, const QString& name)
{
    return FolderEntry::pathIn(folder, name).value_or(QString());
}

bool present(const QString& path) { return !path.isEmpty() && WinPath::fileExists(path); }

// The path whose file decides whether the entry is present; none for an
// entry without a folder, which so counts as missing unless it is a pseudo entry.
QString pathToTest(const Folders& f, int code, const QString& name)
{
    if (withoutFolder(code)) return {};
    QString path;
    if (code < 90) path = inFolder(slot(f.categoryFolders, code), name);
    if (code == 1 && !present(path)) {
        for (int other = 2; other <= 4; ++other) {
            const QString candidate = inFolder(slot(f.categoryFolders, other), name);
            if (present(candidate)) return candidate;
        }
    }
    if (code > 100) path = inFolder(slot(f.extraFolders, code - 100), name);
    if (code == 11) path = inFolder(f.adFolder, name);
    return path;
}

QString folderOfLine(const Folders& f, int code)
{
    if (withoutFolder(code)) return {};
    if (code > 99) return slot(f.extraFolders, code - 100);
    if (code == 11) return f.adFolder;
    return slot(f.categoryFolders, code);
}

bool pseudoEntry(const QString& name)
{
    return name.startsWith(u"BLAN") || name.startsWith(u"LIVE") || name == u"COMING UP LIST"
        || name.startsWith(u"FILLER");
}

QString numberField(int value) { return Vb::Str(value) + u' '; }

QString dashes() { return QString(75, u'-'); }

}

QString printZones(const QStringList& fields)
{
    QString line;
    for (qsizetype i = 0; i < fields.size(); ++i) {
        if (i > 0) {
            const qsizetype cursor = line.size() + 1;
            const qsizetype zone = (cursor - 1) / ZoneWidth * ZoneWidth + ZoneWidth + 1;
            line += QString(zone - cursor, u' ');
        }
        line += fields[i];
    }
    return line;
}

bool writeReport(const Folders& f)
{
    const QString report = DataFiles::missingReport(f.dataFolder);
    if (WinPath::fileExists(report)) {
        QFile::remove(WinPath::toLocal(report));
        QCoreApplication::processEvents();
    }
    TextFile::appendLine(report, QStringLiteral("Following Video File Entries are Invalid..."));
    TextFile::appendLine(report, dashes());
    TextFile::appendLine(report, printZones({ "Video File", "", "Duration", "Ad", "PlayTime" }));
    TextFile::appendLine(report, dashes());

    bool missingFound = false;
    const QByteArray playlist = PlaylistFile::readBytes(DataFiles::currentPlaylist(f.dataFolder));
    const QList<PlaylistEntry> entries = PlaylistFile::decode(playlist);
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const PlaylistEntry& entry = entries[i];
        const QString path = pathToTest(f, entry.CAT, entry.File);
        if (present(path)) continue;
        if (pseudoEntry(entry.File)) continue;
        TextFile::appendLine(report,
            printZones({ join(folderOfLine(f, entry.CAT), entry.File), numberField(entry.Duration),
                numberField(entry.CAT),
                PlaylistEntry::storedTime(playlist.mid(i * PlaylistEntry::SlotLength)) }));
        missingFound = true;
    }
    TextFile::appendLine(report, dashes());
    TextFile::appendLine(report,
        QStringLiteral(
            "WARNING : Please Edit or Delete the above Videos from Playlist before running session to "
            "avoid Session Halting..."));
    return missingFound;
}

}
