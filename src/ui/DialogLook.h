#pragma once

class QFont;
class QFrame;
class QLabel;

// Bold Arial 9.75, the font of the dialogs' texts and of the splash.
QFont dialogFont();

// The shared dialogs' message labels: red, bold Arial 9.75, centred, wrapped,
// shown as plain text.
void styleMessageLabel(QLabel* label);

// A message label of the given size in twips, centred in `frame`.
QLabel* addMessageLabel(QFrame* frame, int widthTwips, int heightTwips);
