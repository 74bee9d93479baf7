#pragma once

#include <QChar>

// Windows-1252 for the RTF reader and writer. The five bytes the code page
// leaves undefined map to the control characters of the same number, as
// Windows maps them, so they survive a round trip.
namespace RichText::CodePage {
char16_t toUnicode(unsigned char byte);
// The byte of a character, or -1 when the code page has none.
int fromUnicode(char16_t c);
}
