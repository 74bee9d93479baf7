#include "MissingMedia.h"

#include "platform/RecordFile.h"
#include "platform/RuntimeError.h"
#include "platform/TextFile.h"
#include "platform/VbValue.h"
#include "platform/WinPath.h"

#include <QCoreApplication>
#include <QFile>

namespace MissingMedia {

namespace {

constexpr int ZoneWidth = 14;

struct PlaylistEntry {
    RecordLayout layout { 712 };
    RecordField Time = layout.text(30);
    RecordField File = layout.text(180);
    RecordField Duration = layout.int16();
    RecordField CAT = layout.int16();
};

QString slot(const QStringList& list, int index)
{
    if (index < 0 || index >= list.size()) raiseError(Err::SubscriptOutOfRange);
    return list[index];
}

QString join(const QString& folder, const QString& name) { return folder.trimmed() + u'\\' + name; }

// The path whose file decides whether the entry is present. Codes 90 to 100
// have no folder of their own: the name is tested as it stands.
QString pathToTest(const Folders& f, int code, const QString& name)
{
    if (code >= 90 && code <= 100) return name;
    QString path;
    if (code < 90) path = join(slot(f.categoryFolders, code), name);
    if (code == 1 && !WinPath::fileExists(path)) {
        for (int other = 2; other <= 4; ++other) {
            const QString candidate = join(slot(f.categoryFolders, other), name);
            if (WinPath::fileExists(candidate)) return candidate;
        }
    }
    if (code > 100) path = join(slot(f.extraFolders, code - 100), name);
    if (code == 11) path = join(f.adFolder, name);
    return path;
}

QString folderOfLine(const Folders& f, int code)
{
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
    const QString report = f.dataFolder + QStringLiteral("\\Missing.txt");
    if (WinPath::fileExists(report)) {
        QFile::remove(WinPath::toLocal(report));
        QCoreApplication::processEvents();
    }
    TextFile::appendLine(report, QStringLiteral("Following Video File Entries are Invalid..."));
    TextFile::appendLine(report, dashes());
    TextFile::appendLine(report, printZones({ "Video File", "", "Duration", "Ad", "PlayTime" }));
    TextFile::appendLine(report, dashes());

    bool missingFound = false;
    {
        const PlaylistEntry rec;
        RecordFile playlist(f.dataFolder + QStringLiteral("\\playlist.ref"), 712);
        const int count = playlist.count(RecordFile::Count::RoundHalfEven);
        for (int i = 1; i <= count; ++i) {
            const Record entry = playlist.read(i);
            const QString name = entry.text(rec.File);
            const int code = entry.int16(rec.CAT);
            if (WinPath::fileExists(pathToTest(f, code, name))) continue;
            if (pseudoEntry(name)) continue;
            TextFile::appendLine(report,
                printZones({ join(folderOfLine(f, code), name), numberField(entry.int16(rec.Duration)),
                    numberField(code), entry.rawText(rec.Time) }));
            missingFound = true;
        }
    }
    TextFile::appendLine(report, dashes());
    TextFile::appendLine(report,
        QStringLiteral(
            "WARNING : Please Edit or Delete the above Videos from Playlist before running session to "
            "avoid Session Halting..."));
    return missingFound;
}

QString failureMessage(const QString& editionDisplayName, const QString& dataFolder)
{
    return QStringLiteral("Error when loading Playlist... \n")
        + QStringLiteral("Possible reason is that the Current "
                         "Playlist is made in an older version of ")
        + editionDisplayName + QStringLiteral("....\n")
        + QStringLiteral("Please delete the PLAYLIST.REF file from ") + dataFolder
        + QStringLiteral(" folder and try again...");
}

}
