#pragma once

#include "overlays/ScrollAdFiles.h"

#include <QDateTime>
#include <QList>

// The scroll band's reader of the ad and ad-group files. A group is read
// whole when a count finds its file changed, and its records are answered
// from that read until the next count, so that a walk through a group of
// many records (a damaged one of megabytes) costs no file access a record.
class AdFilesForBand : public ScrollAdFiles {
public:
    int groupRecordCount(const QString& path) override;
    ScrollGroupEntry groupEntry(const QString& path, int record) override;
    StripAdFileView readStripAd(const QString& path) override;
    // The ad builder's preview calls it too, through ScrollAdFiles::get().
    void ApplyTemplateText(const QString& flashFile, FlashMovie& movie) override;

private:
    // What the group was read from: a save of this program's or another's since changes one of them.
    struct Group {
        QString path;
        quint64 writes = 0;
        qint64 size = -1;
        QDateTime modified;
        int records = 0; // record 1 included
        QList<ScrollGroupEntry> entries; // records 2 on
    };
    const Group& group(const QString& path);

    Group m_group;
};
