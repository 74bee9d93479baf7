#pragma once

#include <QDate>
#include <QList>
#include <QString>

class QDateTime;
class VideoSqueeze;

// One scheduled squeeze of VerticalSchedule.ref: a 342-byte slot whose first
// 172 bytes hold the fields below, packed in this order.
struct VerticalAdSlot {
    QString Time; // "HH:MM", 50 characters
    QString File; // banner name in <DataFolder>\verticalads, 100 characters
    qint16 Seconds = 0;
    QString Reserved; // 20 characters, blank

    static constexpr int SlotLength = 342;
    static constexpr int FieldBytes = 172;

    bool operator==(const VerticalAdSlot&) const = default;
};

// <DataFolder>\VerticalSchedule.ref, the squeezes of every day in the order
// the operator added them. Texts come back trimmed.
namespace VerticalScheduleFile {
QString path();
// An absent file has no records (and is not created).
QList<VerticalAdSlot> read();
// Replaces the file with `entries` (through a temporary file beside it).
void write(const QList<VerticalAdSlot>& entries);
}

// The output window's once-a-minute look into the schedule: the first entry
// whose minute has come starts its squeeze. Minutes the timer did not see
// since the previous tick are caught up, each entry once a day.
class VerticalScheduleCheck {
public:
    // False once the schedule is found empty: the timer stops for the session.
    bool tick(const QDateTime& now, VideoSqueeze& squeeze);

private:
    QDate m_day; // of the previous tick
    int m_lastSecond = 0; // of the day, at the previous tick
};
