#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

class Record;

// One entry of a playlist file: a 712-byte slot whose first 367 bytes hold
// the fields below, packed in this order with no gaps.
struct PlaylistEntry {
    QString Time;     // 30 characters
    QString File;     // 180 characters
    qint16 Duration = 0;
    qint16 CAT = 0;
    quint8 VDOT = 0;
    quint8 COMT = 0;
    quint8 BLNK = 0;
    double From = 0;  // seconds into the media
    double To = 0;
    QString Inst;     // 124 characters
    QString GBARS;    // 10 characters

    static constexpr int SlotLength = 712;
    static constexpr int FieldBytes = 367;

    // The full slot; texts blank-padded (or cut) in Windows-1252, the rest zero.
    QByteArray encode() const;
    // Reads the first 367 bytes of a slot; texts come back trimmed.
    static PlaylistEntry decode(const QByteArray& slot);
    // The Time field of a slot as stored, padding included.
    static QString storedTime(const QByteArray& slot);
    // Writes `time` into the Time field of the slot at `slot`, as encode() would.
    static void setTime(char* slot, const QString& time);
    Record toRecord() const;
    static PlaylistEntry fromRecord(const Record& record);

    bool operator==(const PlaylistEntry&) const = default;
};

// A stored slot read in place, one field at a time, each as decode() reads
// it. The bytes (a whole slot) must outlive the view.
class PlaylistSlot {
public:
    explicit PlaylistSlot(const char* slot);

    QString Time() const;
    QString File() const;
    qint16 Duration() const;
    qint16 CAT() const;
    quint8 VDOT() const;
    quint8 COMT() const;
    quint8 BLNK() const;
    double From() const;
    double To() const;
    QString Inst() const;
    QString GBARS() const;

    // A text field's bytes without the blanks around them: the text in
    // Windows-1252 when the record encodes as read.
    enum class Text { Time, File, Inst, GBARS };
    QByteArrayView trimmed(Text field) const;

    // Whether encode() of what decode() reads gives these very bytes: every
    // text left-aligned, blank-padded and free of NULs, nothing after the fields.
    bool encodesAsRead() const;

private:
    const char* m_slot;
};

// What an entry's CAT says about where its media lies, and the pseudo
// entries that name no media file.
namespace CategoryCode {
constexpr int SpotAd = 11;
constexpr int Live = 97;
constexpr int ComingUp = 98;
constexpr int Blank = 99;
constexpr int FirstExtra = 100;   // 100 + k is extra category k
constexpr int DefaultFiller = 10;
constexpr int NoScroll = 9;

// Pseudo entries as the grid colours them (trimmed File, case-sensitive).
bool looksBlank(const QString& file);     // begins "BLAN"
bool looksLive(const QString& file);      // begins "LIVE"
bool isFiller(const QString& file);       // begins "FILLER"
bool isComingUp(const QString& file);     // begins "COMING UP"
}
