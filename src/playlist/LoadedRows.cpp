#include "LoadedRows.h"

#include "platform/RuntimeError.h"
#include "platform/WinPath.h"

#include <QDir>
#include <QHash>
#include <QSet>
#include <QThread>
#include <QThreadPool>
#include <algorithm>
#include <future>
#include <memory>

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

// Below this many records the threads cost more than they save.
constexpr int RecordsPerThread = 1000;

}

QList<PlaylistModel::Row> of(const QByteArray& bytes, const std::function<QString(int cat)>& folderOf)
{
    const int count = int(bytes.size() / PlaylistEntry::SlotLength);
    QList<int> categories(count);
    QList<PlaylistModel::Row> rows(count);
    const int threads = std::clamp(count / RecordsPerThread, 1, std::max(1, QThread::idealThreadCount() / 2));
    // Runs `work(first, end)` over every record, split across the threads; an
    // error of any part is raised here once all parts are done.
    auto split = [&](const auto& work) {
        std::vector<std::future<void>> parts;
        const int per = (count + threads - 1) / threads;
        for (int first = per; first < count; first += per) {
            auto part = std::make_shared<std::packaged_task<void()>>(
                [&work, first, end = std::min(count, first + per)] { work(first, end); });
            parts.push_back(part->get_future());
            // The pool's threads outlive a load, and so does the memory they
            // hand out: the next load reuses it rather than fault in new pages.
            QThreadPool::globalInstance()->start([part] { (*part)(); });
        }
        std::exception_ptr failure;
        try {
            work(0, std::min(count, per));
        } catch (...) {
            failure = std::current_exception();
        }
        for (auto& part : parts) {
            try {
                part.get();
            } catch (...) {
                if (!failure) failure = std::current_exception();
            }
        }
        if (failure) std::rethrow_exception(failure);
    };

    split([&](int first, int end) {
        for (int i = first; i < end; ++i) {
            const PlaylistEntry entry = PlaylistEntry::decode(
                bytes.mid(qsizetype(i) * PlaylistEntry::SlotLength, PlaylistEntry::SlotLength));
            rows[i].cells = cellsOf(entry);
            rows[i].fileBackground = fileBackground(entry);
            categories[i] = entry.CAT;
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
    split([&](int first, int end) {
        for (int i = first; i < end; ++i)
            if (!files.has(folders.value(categories[i]), rows[i].cells[File])) rows[i].fileText = MissingText;
    });
    return rows;
}

}
