#include "ListChecks.h"

#include "WizardAdEntry.h"
#include "core/Settings.h"
#include "platform/FolderEntry.h"
#include "platform/PlainFile.h"
#include "platform/RuntimeError.h"
#include "platform/SharedHelpers.h"
#include "platform/WinPath.h"
#include "core/PlaylistFile.h"

#include <QDir>
#include <QFile>

MediaFolders MediaFolders::fromSettings(const QStringList& extraFolders)
{
    MediaFolders f;
    for (int i = 0; i < int(f.category.size()); ++i)
        f.category[i] = Settings.run.CategoryFolders[i];
    f.ad = Settings.run.AdFolder;
    f.extra = extraFolders;
    return f;
}

QString MediaFolders::folderOf(int code) const
{
    if (code >= CategoryCode::FirstExtra) {
        const int k = code - CategoryCode::FirstExtra;
        if (k < 1 || k > extra.size()) raiseError(Err::SubscriptOutOfRange);
        return extra[k - 1];
    }
    if (code >= CategoryCode::SpotAd) return ad;
    if (code < 0) raiseError(Err::SubscriptOutOfRange);
    return category[code];
}

ListChecker::ListChecker(MediaFolders folders)
    : m_folders(std::move(folders))
{
}

const QHash<QString, QString>& ListChecker::filesOf(const QString& folder)
{
    const QString key = folder.toLower();
    auto it = m_folderFiles.find(key);
    if (it == m_folderFiles.end()) {
        QHash<QString, QString> files;
        if (!folder.isEmpty()) {
            const QDir dir(WinPath::toLocal(folder));
            for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System))
                files.insert(name.toLower(), dir.filePath(name));
        }
        it = m_folderFiles.insert(key, files);
    }
    return *it;
}

bool ListChecker::mediaExists(const QString& folder, const QString& file)
{
    // A name with a subfolder is looked up whole, as playout finds it; one that
    // leads out of its folder plays nothing.
    if (file.contains(u'\\') || file.contains(u'/')) {
        const std::optional<QString> inside = FolderEntry::pathIn(folder, file);
        return inside && WinPath::fileExists(*inside);
    }
    WinPath::requireDrive(folder, Err::BadFileName);
    return filesOf(folder).contains(file.toLower());
}

int ListChecker::checkList(const QString& path)
{
    // The list's folder is listed once a pass; the list is read in one go.
    WinPath::requireDrive(path, Err::BadFileName);
    const qsizetype cut = path.lastIndexOf(u'\\');
    const QString local = filesOf(path.left(cut)).value(path.mid(cut + 1).toLower());
    if (local.isEmpty()) return 1;
    QFile file(local);
    if (!PlainFile::open(file, QIODevice::ReadOnly)) raiseError(Err::PathFileAccess);
    const QByteArray bytes = file.readAll();
    const int count = PlaylistFile::recordCount(bytes.size());
    if (count == 0) return 1;
    int result = 0;
    for (int n = 0; n < count; ++n) {
        const PlaylistEntry e = PlaylistEntry::decode(
            bytes.mid(qsizetype(n) * PlaylistEntry::SlotLength, PlaylistEntry::SlotLength));
        if (!mediaExists(m_folders.folderOf(e.CAT), e.File.trimmed())) result = 1;
    }
    return result;
}

int ListChecker::getAvailabilityOfREF(const QString& path)
{
    const QString list = QString(path).remove(QStringLiteral("CONT:")).remove(QStringLiteral("NS:"));
    const QString key = list.toLower();
    if (const auto known = m_lists.constFind(key); known != m_lists.constEnd()) return *known;
    int result = 0;
    try {
        result = checkList(list);
    } catch (const RuntimeError& e) {
        SharedHelpers::ShowMessage(e.text() + QStringLiteral(" GAOREF"));
        result = 0;
    }
    m_lists.insert(key, result);
    return result;
}

int ListChecker::getAvailabilityOfREFWIZ(const QString& path)
{
    const QString key = path.toLower();
    if (const auto known = m_lists.constFind(key); known != m_lists.constEnd()) return *known;
    int result = 0;
    try {
        const QList<WizardAdEntry> entries = SlotListFile::read(path);
        result = entries.isEmpty() ? 1 : 0;
        for (const WizardAdEntry& e : entries)
            if (!mediaExists(m_folders.ad, e.AdFile)) result = 1;
    } catch (const RuntimeError& e) {
        SharedHelpers::ShowMessage(e.text() + QStringLiteral(" GAOREF"));
        result = 0;
    }
    m_lists.insert(key, result);
    return result;
}

namespace ListLengths {

qint64 getDurationOfREF(const QString& path, const MediaFolders& folders)
{
    if (!WinPath::fileExists(path)) return 0;
    qint64 total = 0;
    ListChecker files(folders);
    for (const PlaylistEntry& e : PlaylistFile::read(path)) {
        total += e.Duration;
        QString folder;
        bool found = false;
        try {
            folder = folders.folderOf(e.CAT);
            found = files.mediaExists(folder, e.File.trimmed());
        } catch (const RuntimeError&) {
            // A category without a folder: named by its code.
            if (folder.isEmpty()) folder = QString::number(e.CAT);
        }
        if (!found) SharedHelpers::ShowMessage("Invalid Video " + e.File + " In Category " + folder);
    }
    return total;
}

}
