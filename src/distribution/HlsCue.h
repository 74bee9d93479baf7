#pragma once

#include <QDateTime>
#include <QtGlobal>

// An ad break's start or end as the HLS marks it, at a time of the stream
// (milliseconds from its start) and of day.
struct HlsCue {
    enum class Kind { Out, In };
    Kind kind = Kind::Out;
    quint32 eventId = 0;
    qint64 streamMs = 0;
    QDateTime at;
    double plannedSeconds = 0; // Out: the break's planned length
    QDateTime breakStart; // In: when its break began
};
