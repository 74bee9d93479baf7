#pragma once

#include <QString>

class Record;

// One five-minute slot of a day file: a 2384-byte slot whose first 1212
// bytes hold the fields below, packed in this order; the reserved fields and
// the rest of the slot are written as zero bytes and never read.
struct DayScheduleSlot {
    QString SlotTime; // "HH:MM:SS", blank in the spill-note record
    QString MovieTrack; // 180 characters
    QString AdTrack; // 180 characters
    qint16 MovDur = 0; // seconds of the movie track
    qint16 AdDurn = 0; // seconds of the ad track
    QString Sup2Play; // list whose run covers the slot (derived)
    qint16 PartNo = 0; // place of the slot in that run (derived)
    QString MovOrAd; // "MOV", "AD" or blank (derived)
    QString FillerTrack; // caption of the slot's filler folder
    qint16 FillerNo = 0; // filler folder code

    static constexpr int SlotLength = 2384;
    static constexpr int FieldBytes = 1212;

    Record toRecord() const;
    // Texts come back without surrounding blanks.
    static DayScheduleSlot fromRecord(const Record& record);
    // Whether the record's texts hold text, as a save leaves them: no control characters.
    static bool holdsText(const Record& record);

    bool operator==(const DayScheduleSlot&) const = default;
};
