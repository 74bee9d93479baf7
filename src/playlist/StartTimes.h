#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

// The start-time recalculation of a playlist: row 1 starts today at the
// time in the start-time box; each later row when the rows before it have
// run, row 1 counting only its unplayed part while a session plays.
namespace StartTimes {

struct Row {
    QString file;
    QString duration;   // cell text
};

struct Input {
    QList<Row> rows;
    QString startBox;        // "HHMMSS"
    QDate today;
    QString unplayedText;    // unplayed seconds of row 1, as its label holds them
    bool playlistOnAir = false;
};

struct Result {
    QStringList times;               // one Time text per row
    QList<bool> fillerRows;          // rows whose File cell turns filler blue
    QString progFrom;
    QString progTo;
    qint64 listRunningSeconds = 0;
    qint64 firstEntryPlayedSeconds = 0;
};

// Needs at least one row and a valid start box (see isValidStart).
Result recalculate(const Input& input);

// The start-time box's own check: at least six characters, hours up to 23,
// minutes and seconds up to 59, each pair read by its leading digits.
bool passesStartCheck(const QString& box);
// What the recalculation accepts: the check above with six digits up front.
bool isValidStart(const QString& box);

}
