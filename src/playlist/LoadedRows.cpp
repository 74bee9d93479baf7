#include "LoadedRows.h"

#include "SplitWork.h"
#include "platform/RuntimeError.h"
#include "platform/WinPath.h"

#include <QDir>
#include <QHash>
#include <QSet>

using namespace PlaylistGrid;

namespace LoadedRows {

namespace {

// The names in each media folder, listed once per load before the threads
// start; the threads only read it.
class FolderIndex {
public:
    void list(const QString& folder)
    {
        if (folder.isEmpty() || m_folders.contains(folder)) return;
        Listing names;
        try {
            WinPath::requireDrive(folder, Err::PathNotFound);
            const QDir dir(WinPath::toLocal(folder));
            for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden)) {
                names.asWritten.insert(name);
                names.lowerCase.insert(name.toLower());
            }
        } catch (const RuntimeError&) {
        }
        m_folders.insert(folder, names);
    }

    bool has(const QString& folder, const QString& file) const
    {
        if (folder.isEmpty() || file.isEmpty()) return false;
        // A name with a sub-folder ("<subfolder>\<file>") is looked up whole.
        if (file.contains(u'\\') || file.contains(u'/')) return WinPath::fileExists(folder + "\\" + file);
        const auto it = m_folders.constFind(folder);
        return it != m_folders.cend()
            && (it->asWritten.contains(file) || it->lowerCase.contains(file.toLower()));
    }

private:
    struct Listing {
        QSet<QString> asWritten;
        QSet<QString> lowerCase;
    };
    QHash<QString, Listing> m_folders;
};

}

QList<PlaylistModel::Row> of(const QByteArray& bytes, const std::function<QString(int cat)>& folderOf)
{
    const int count = int(bytes.size() / PlaylistEntry::SlotLength);
    QList<int> categories(count);
    QList<PlaylistModel::Row> rows(count);
    // The ranges write through these, never detaching the lists.
    PlaylistModel::Row* const row = rows.data();
    int* const category = categories.data();

    splitWork(count, [&](int first, int end) {
        for (int i = first; i < end; ++i) {
            const PlaylistEntry entry = PlaylistEntry::decode(
                bytes.mid(qsizetype(i) * PlaylistEntry::SlotLength, PlaylistEntry::SlotLength));
            row[i].cells = cellsOf(entry);
            row[i].fileBackground = fileBackground(entry);
            category[i] = entry.CAT;
        }
    });

    QHash<int, QString> folders;
    FolderIndex files;
    for (int cat : std::as_const(categories)) {
        if (folders.contains(cat)) continue;
        const QString folder = folderOf(cat);
        folders.insert(cat, folder);
        files.list(folder);
    }
    splitWork(count, [&](int first, int end) {
        for (int i = first; i < end; ++i)
            if (!files.has(folders.value(category[i]), row[i].cells[File])) row[i].fileText = MissingText;
    });
    return rows;
}

}
