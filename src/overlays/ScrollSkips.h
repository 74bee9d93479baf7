#pragma once

#include <QString>

class QDate;
struct ScrollGroupEntry;

// Why the records of one pass through an ad group were skipped, and what the
// operator is told once every record was: the group's dates only when its
// ads are out of their dates, otherwise what is wrong.
class ScrollSkips {
public:
    // A record skipped, its entry as the group holds it.
    void note(const ScrollGroupEntry& entry, const QDate& today);

    // `group` is the group's file name, `adsFolder` the program's path of the
    // ads folder, whether it exists.
    QString message(const QString& group, const QString& adsFolder, bool adsFolderThere) const;

    static QString timeBarred();
    static QString unreadableGroup(const QString& group);

private:
    bool m_damaged = false; // slots that hold no entry
    bool m_outOfDates = false;
    bool m_unplayable = false; // due, but its file is missing, empty or no ad
};
