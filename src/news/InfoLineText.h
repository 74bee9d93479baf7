#pragma once

#include <QString>

// A news line's text put on air in one step, the quickest path an operator
// (or another program) has: the line's message editor, off-screen, takes the
// text into the message it opens on (or a new one), is given the end point
// the text measures, and saves; the line is switched on when it was not, and
// starts again from that message.
namespace InfoLineText {

constexpr int MostCharacters = 2000;
// Pixels between the end of the text and the start of the line's next message.
constexpr int Gap = 40;

struct Result {
    enum Kind { Done, Malformed, NotSaved } kind = Done;
    QString reason;
};

Result set(int line, const QString& text);

// The line's picture at the output's right edge and its messages started, as
// the news settings window's switch starts it.
void start(int line);

}
