#pragma once

#include "ControlProgram.h"

// A news line's text set as the operator sets it: the line's message editor,
// off-screen, takes the text into the message it opens on (or a new one), is
// given the end point the text measures, and saves; the line then starts
// again from that message, as the news settings window's switch starts it.
namespace NewsLineText {
constexpr int MostCharacters = 2000;
// Pixels between the end of the text and the start of the line's next message.
constexpr int Gap = 40;

ControlProgram::Outcome set(int line, const QString& text);
}
