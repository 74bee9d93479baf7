#pragma once

#include <QString>
#include <QtGlobal>
#include <vector>

class QColor;
class QComboBox;

// Colour arithmetic of the colour picker. A colour is 0x00BBGGRR (red in the
// low byte); negative means "no colour". Overflows raise error 6.
namespace CPICKERmodColor {

// Channel step of colour reduction: 1 (24-bit), 8 (16-bit) or 51 (web safe).
extern qint16 ColorStep;

constexpr qint32 RGB(int r, int g, int b) { return r + 256 * g + 65536 * b; }
constexpr int redOf(qint32 c) { return c & 255; }
constexpr int greenOf(qint32 c) { return (c >> 8) & 255; }
constexpr int blueOf(qint32 c) { return (c >> 16) & 255; }
QColor toQColor(qint32 c);
qint32 fromQColor(const QColor& c);

// Drops a leading "#" and turns `text` to upper case in place; pairs of hex
// digits from the left are red, green, blue, ... A pair that is not hex counts 0.
qint32 HexToColor(QString& text);
// "r,g,b": the sum of part k's leading number times 256^k.
qint32 RGBTextToColor(const QString& text);
// Hex text to a number; 0 for a text that is not hex or is 256 characters or longer.
qint32 HexToLong(const QString& text);
qint32 InvertColor(qint32 color);
// Puts the `count` low bytes of `value` at bytes[1..count], least significant first.
void LongToBytes(qint64 value, int count, std::vector<quint8>& bytes, bool redim);
quint8 ReduceChannel(int value);
qint32 ReduceColor(qint32 color);
// The colour brightened by a fade level 0-255: red and green shift by the
// level, blue grows in proportion to itself.
qint32 FadeColor(qint32 color, int level);

struct NamedColor {
    const char* name;
    qint32 value;
};
// The picker's named-colour list: item 0 "[not in the list]" (-1), then 140 names.
const std::vector<NamedColor>& WebColors();
// Adds the named-colour list to `list`, each item's value as its data.
void FillWebColors(QComboBox* list);
// The palette view's 224 colours, entries 1..224 at indexes 0..223.
const std::vector<qint32>& PaletteColors();
}
