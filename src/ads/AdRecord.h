#pragma once

#include <QString>

class Record;

// One 264-byte slot of a strip ad file. Record 1 is the layout record,
// records 2..n one graphic each; the fields mean different things in each.
struct AdRecord {
    qint16 TopOrBox = 0; // record 1: text top; graphics: placement box 0-2
    QString LayoutOrFile; // 120 characters: the layout text, or the graphic file ("None": no graphic)
    double EndPointOrEffect = 0; // record 1: the text's end point; graphics: effect number
    qint16 GraphicTopOrSeconds = 0; // record 1: graphic top; graphics: seconds on screen
    double BackColour = 0; // the text band's colour (0x00BBGGRR), repeated on every record

    static constexpr int SlotLength = 264;

    Record toRecord() const;
    // Texts come back as stored, padding included (never-written bytes as blanks).
    static AdRecord fromRecord(const Record& record);

    bool operator==(const AdRecord&) const = default;
};
