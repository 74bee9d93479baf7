#pragma once

class QLabel;

// The shared dialogs' message labels: red, bold Arial 9.75, centred, wrapped,
// shown as plain text.
void styleMessageLabel(QLabel* label);
