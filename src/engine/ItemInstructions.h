#pragma once

#include <QString>
#include <array>

class ProfileFile;

// What the last instruction file changed, so that the next media entry puts
// the channel logos and the scrolls back as the settings have them.
struct InstructionMarks {
    std::array<bool, 4> logoOverridden {};
    bool scrollsHidden = false;
};

// A key of the file's [General] section as instructions read it: at most 179
// characters, NUL characters as blanks, trimmed; empty when missing.
QString instructionValue(const ProfileFile& file, const QString& key);

// Applies a per-entry instruction file ([General] IC, LOGO1..LOGO4): logos
// shown or hidden, scrolls hidden, the file deleted after a one-time use.
// A missing file, key or empty code changes nothing.
void ApplyItemInstructions(const QString& path, InstructionMarks& marks);

// Undoes the marks before a media entry: each overridden logo is reloaded
// from its settings, hidden scrolls are shown again.
void RestoreAfterInstructions(InstructionMarks& marks);
