#pragma once

#include <QString>
#include <optional>

// The arithmetic of the typed cricket score. The overs box holds whole overs,
// a point and the balls of the current over (six to an over): "42.3".
namespace CricketScore {

struct Overs {
    double overs = 0;
    double balls = 0;
};

// The last point splits the text: the overs are the value up to and including
// it, rounded half to even; the balls the value of the last character. Without
// a point the whole text gives the overs and the balls are 0.
Overs read(const QString& oversText);
QString text(const Overs& overs);

// One ball on, or one ball back; back from 0.0 gives nothing.
QString ballUp(const QString& oversText);
std::optional<QString> ballDown(const QString& oversText);

// Runs per over to two places (halves to even), the overs counted as whole
// overs plus balls over six; nothing when no ball has been bowled.
std::optional<double> runRate(const QString& runs, const QString& oversText);

// "NEED <runs> MORE TO WIN FROM <balls> BALLS".
QString toWinLine(
    const QString& target, const QString& runs, const QString& oversText, const QString& inOvers);

// A number as the boxes show it: its shortest decimal form (8.5, 6, -1).
QString shortest(double value);

}
