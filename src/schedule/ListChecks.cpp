#include "ListChecks.h"

#include "core/Settings.h"
#include "platform/RuntimeError.h"
#include "platform/SharedHelpers.h"
#include "platform/WinPath.h"
#include "WizardAdEntry.h"
#include "playlist/PlaylistFile.h"

#include <QDir>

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

bool ListChecker::mediaExists(const QString& folder, const QString& file)
{
    // A name with a folder of its own is looked up whole.
    if (file.contains(u'\\') || file.contains(u'/')) return WinPath::fileExists(folder + u'\\' + file);
    WinPath::requireDrive(folder, Err::BadFileName);
    const QString key = folder.toLower();
    auto it = m_folderFiles.find(key);
    if (it == m_folderFiles.end()) {
        QSet<QString> names;
        if (!folder.isEmpty()) {
            const QStringList entries = QDir(WinPath::toLocal(folder)).entryList(QDir::Files | QDir::Hidden | QDir::System);
            for (const QString& name : entries)
                names.insert(name.toLower());
        }
        it = m_folderFiles.insert(key, names);
    }
    return it->contains(file.toLower());
}

int ListChecker::checkList(const QString& path)
{
    if (!WinPath::fileExists(path)) return 1;
    const QList<PlaylistEntry> entries = PlaylistFile::read(path);
    if (entries.isEmpty()) return 1;
    int result = 0;
    for (const PlaylistEntry& e : entries)
        if (!mediaExists(m_folders.folderOf(e.CAT), e.File.trimmed())) result = 1;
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
