#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <array>

// Where an entry's media lies by its category code: extra category k for
// codes 100 + k, the spot-ad folder for 11..99, category folder n otherwise.
struct MediaFolders {
    std::array<QString, 12> category;
    QString ad;
    QStringList extra; // element k - 1 is extra category k

    // The folders of the settings, with the operator window's extra categories.
    static MediaFolders fromSettings(const QStringList& extraFolders);
    // Raises error 9 for a code that has no folder (an extra category that
    // does not exist, a negative code).
    QString folderOf(int categoryCode) const;
};

// The checks the day grid makes of its lists, for one pass over a day: each
// list file and each media folder is read once however many slots name it.
class ListChecker {
public:
    explicit ListChecker(MediaFolders folders);

    // 1 when the movie or ad list is absent or empty or names a media file
    // that does not exist, else 0. "CONT:" and "NS:" marks are dropped from
    // the path first. A failure (a category without a folder, a malformed
    // path) is shown as its description followed by " GAOREF" and the list
    // counts as complete.
    int getAvailabilityOfREF(const QString& path);
    // 1 when the wizard slot list is absent or empty or names an ad missing
    // from the spot-ad folder, else 0.
    int getAvailabilityOfREFWIZ(const QString& path);

    // Whether `folder`\`file` exists, matched without regard to case; an
    // unmapped drive raises error 52.
    bool mediaExists(const QString& folder, const QString& file);

private:
    int checkList(const QString& path);
    // The files of `folder`, listed once: lower-case name -> local path.
    const QHash<QString, QString>& filesOf(const QString& folder);

    MediaFolders m_folders;
    QHash<QString, int> m_lists;
    QHash<QString, QHash<QString, QString>> m_folderFiles;
};

namespace ListLengths {

// The summed Duration of a movie or ad list, 0 when it is absent or empty.
// Each entry whose media file is missing shows "Invalid Video <file> In
// Category <folder>" and still counts.
qint64 getDurationOfREF(const QString& path, const MediaFolders& folders);

}
