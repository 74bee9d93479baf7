#pragma once

#include <QDateTime>
#include <QString>

// A moment told to other programs, from milliseconds since the epoch, as
// RFC 3339 with the offset of this machine's zone at that moment. The zone
// is looked up once a minute and when TZ changes, never per time: a list of
// ten thousand times costs no look at the system's zone files.
namespace ToldTime {
QDateTime at(qint64 epochMs);
QString of(qint64 epochMs);
// The same into `text` (Size bytes at least); its length.
constexpr int Size = 32;
int write(qint64 epochMs, char* text);
}
