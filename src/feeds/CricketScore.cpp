/*
 * Turns overs text into numbers, calculates with them and turns the results back into text. No
 * state is kept: read() splits the text for the other functions, and shortest() formats their
 * numbers.
 */
#include "CricketScore.h"

#include "platform/VbValue.h"

namespace CricketScore {

Overs read(const QString& oversText)
{
    const qsizetype point = oversText.lastIndexOf(u'.');
    if (point < 0) return { Vb::roundHalfEven(Vb::Val(oversText)), 0 };
    // Only the last character counts as balls: "10.12" gives 10 overs and 2 balls.
    return { Vb::roundHalfEven(Vb::Val(oversText.left(point + 1))), Vb::Val(oversText.right(1)) };
}

QString text(const Overs& overs) { return shortest(overs.overs) + u'.' + shortest(overs.balls); }

QString ballUp(const QString& oversText)
{
    Overs o = read(oversText);
    // The sixth ball completes the over: 42.5 goes to 43.0.
    if (o.balls == 5) {
        o.balls = 0;
        o.overs += 1;
    } else {
        o.balls += 1;
    }
    return text(o);
}

std::optional<QString> ballDown(const QString& oversText)
{
    Overs o = read(oversText);
    if (o.overs == 0 && o.balls == 0) return std::nullopt;
    if (o.balls > 0) {
        o.balls -= 1;
    } else {
        o.balls = 5;
        o.overs -= 1;
    }
    return text(o);
}

std::optional<double> runRate(const QString& runs, const QString& oversText)
{
    const Overs o = read(oversText);
    // 42.3 counts as 42.5 overs here, since three balls are half an over.
    const double bowled = o.overs + o.balls / 6;
    if (bowled == 0) return std::nullopt;
    return Vb::roundHalfEven(Vb::Val(runs) / bowled * 100) / 100;
}

QString toWinLine(
    const QString& target, const QString& runs, const QString& oversText, const QString& inOvers)
{
    const Overs o = read(oversText);
    const double runsNeeded = Vb::roundHalfEven(Vb::Val(target) - Vb::Val(runs));
    // With 50 overs to play and 42.3 bowled, 300 - 255 leaves 45 balls.
    const double ballsLeft = Vb::roundHalfEven(Vb::Val(inOvers) * 6 - (o.overs * 6 + o.balls));
    return QStringLiteral("NEED ") + shortest(runsNeeded) + QStringLiteral(" MORE TO WIN FROM ")
        + shortest(ballsLeft) + QStringLiteral(" BALLS");
}

// Negative zero also equals 0 and is replaced, so that no "-0" is shown.
QString shortest(double value) { return QString::number(value == 0 ? 0.0 : value, 'g', 15); }

}
