/*
 * Converts an ad slot between its AdRecord form and the Record that the file holds. One layout,
 * built once and shared, gives both directions the same field places, so toRecord and fromRecord
 * must handle the same fields in step.
 */
#include "AdRecord.h"

#include "platform/RecordFileLayout.h"

namespace {

// `layout` has to stay the first member: members initialise in declaration order, and each field
// below is requested from it. Moving a field changes the order of those requests and with it the
// file format.
struct AdLayout {
    RecordLayout layout { AdRecord::SlotLength };
    RecordField TopOrBox = layout.int16();
    RecordField LayoutOrFile = layout.text(120);
    RecordField EndPointOrEffect = layout.float64();
    RecordField GraphicTopOrSeconds = layout.int16();
    RecordField BackColour = layout.float64();
};

const AdLayout& fields()
{
    static const AdLayout f;
    return f;
}

}

Record AdRecord::toRecord() const
{
    const AdLayout& f = fields();
    Record r(f.layout);
    r.setInt16(f.TopOrBox, TopOrBox);
    r.setText(f.LayoutOrFile, LayoutOrFile);
    r.setFloat64(f.EndPointOrEffect, EndPointOrEffect);
    r.setInt16(f.GraphicTopOrSeconds, GraphicTopOrSeconds);
    r.setFloat64(f.BackColour, BackColour);
    return r;
}

AdRecord AdRecord::fromRecord(const Record& r)
{
    const AdLayout& f = fields();
    AdRecord a;
    a.TopOrBox = r.int16(f.TopOrBox);
    // rawText keeps the padding. Each NUL becomes one blank, so the length stays as stored, and a
    // shorter text that was saved does not compare equal after reading.
    a.LayoutOrFile = r.rawText(f.LayoutOrFile).replace(QChar(0), QChar(u' '));
    a.EndPointOrEffect = r.float64(f.EndPointOrEffect);
    a.GraphicTopOrSeconds = r.int16(f.GraphicTopOrSeconds);
    a.BackColour = r.float64(f.BackColour);
    return a;
}
