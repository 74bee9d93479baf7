#pragma once

#include "StripAdLayout.h"

#include <QDate>
#include <QString>
#include <memory>

class FlashMovie;

// One ad of an ad group as the scroll band reads it.
struct ScrollGroupEntry {
    QString AdFile; // the ad's file name in the ads folder
    QDate FromDate; // null when the stored text is no date
    QDate ToDate;
    QString PlayTime; // "HH:MM:SS", or empty
    bool damaged = false; // the slot holds no entry (random bytes, a file of another kind)

    // Due on `day` when both dates convert and the day lies between them.
    bool dueOn(const QDate& day) const
    {
        return FromDate.isValid() && ToDate.isValid() && FromDate <= day && day <= ToDate;
    }
};

// A strip ad file as the scroll band plays it: its record count, the layout
// record and the first graphic record.
struct StripAdFileView {
    int records = 0; // record 1 included; 0 for a missing or empty file
    qint16 HeaderTextTop = 0;
    StripAdLayout Layout;
    double EndPoint = 0; // the negative x at which the text has passed; 0 unset
    double BackColour = 0; // 0x00BBGGRR; 1048592 (16, 0, 16) is transparent
    bool HasGraphicRecord = false; // record 2 could be read
    QString GraphicFile; // record 2's file, or "None"
    qint16 GraphicSeconds = 0;
};

// What the scroll band (subsystem 5) reads of the ad and ad-group files,
// which belong to the ads subsystem (7): the ads library installs its reader
// at start-up with install(). Until one is installed every group holds no
// ads. Paths are the program's Windows paths.
class ScrollAdFiles {
public:
    static constexpr const char* Tag = "ADFILES";
    virtual ~ScrollAdFiles();

    // Records of the group file, record 1 (which holds no ad) included.
    virtual int groupRecordCount(const QString& path) = 0;
    // A record of the group as the last count of it found the file.
    virtual ScrollGroupEntry groupEntry(const QString& path, int record) = 0;
    virtual StripAdFileView readStripAd(const QString& path) = 0;
    // Sets a Flash graphic's text template lines as the movie's variables.
    virtual void ApplyTemplateText(const QString& flashFile, FlashMovie& movie) = 0;

    static ScrollAdFiles& get();
    // nullptr puts the empty reader back.
    static void install(std::unique_ptr<ScrollAdFiles> files);
};
