#include "DayScheduleSlot.h"

#include "platform/RecordFileLayout.h"

namespace {

struct SlotLayout {
    RecordLayout layout { DayScheduleSlot::SlotLength };
    RecordField SlotTime = layout.text(30);
    RecordField MovieTrack = layout.text(180);
    RecordField AdTrack = layout.text(180);
    RecordField MovDur = layout.int16();
    RecordField AdDurn = layout.int16();
    RecordField Sup2Play = layout.text(180);
    RecordField PartNo = layout.int16();
    RecordField MovOrAd = layout.text(200);
    RecordField FillerTrack = layout.text(200);
    RecordField Reserved1 = layout.text(200);
    RecordField FillerNo = layout.int16();
    RecordField Reserved2 = layout.text(10);
    RecordField Reserved3 = layout.text(24);
};

const SlotLayout& fields()
{
    static const SlotLayout f;
    Q_ASSERT(f.layout.packedLength() == DayScheduleSlot::FieldBytes);
    return f;
}

}

Record DayScheduleSlot::toRecord() const
{
    const SlotLayout& f = fields();
    Record r(f.layout);
    r.setText(f.SlotTime, SlotTime);
    r.setText(f.MovieTrack, MovieTrack);
    r.setText(f.AdTrack, AdTrack);
    r.setInt16(f.MovDur, MovDur);
    r.setInt16(f.AdDurn, AdDurn);
    r.setText(f.Sup2Play, Sup2Play);
    r.setInt16(f.PartNo, PartNo);
    r.setText(f.MovOrAd, MovOrAd);
    r.setText(f.FillerTrack, FillerTrack);
    r.setInt16(f.FillerNo, FillerNo);
    return r;
}

DayScheduleSlot DayScheduleSlot::fromRecord(const Record& r)
{
    const SlotLayout& f = fields();
    DayScheduleSlot s;
    s.SlotTime = r.text(f.SlotTime);
    s.MovieTrack = r.text(f.MovieTrack);
    s.AdTrack = r.text(f.AdTrack);
    s.MovDur = r.int16(f.MovDur);
    s.AdDurn = r.int16(f.AdDurn);
    s.Sup2Play = r.text(f.Sup2Play);
    s.PartNo = r.int16(f.PartNo);
    s.MovOrAd = r.text(f.MovOrAd);
    s.FillerTrack = r.text(f.FillerTrack);
    s.FillerNo = r.int16(f.FillerNo);
    return s;
}

bool DayScheduleSlot::holdsText(const Record& record)
{
    const SlotLayout& f = fields();
    for (const RecordField& text :
        { f.SlotTime, f.MovieTrack, f.AdTrack, f.Sup2Play, f.MovOrAd, f.FillerTrack }) {
        for (const char c : record.bytes().sliced(text.offset, text.width)) {
            const auto byte = static_cast<unsigned char>(c);
            if (byte < 0x20 || byte == 0x7F) return false;
        }
    }
    return true;
}
