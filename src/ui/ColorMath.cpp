/*
 * Converts colours between packed numbers, QColor, hex text and comma-separated text, alters them,
 * and supplies the fixed lists for colour pickers. A packed colour holds red in its lowest byte,
 * then green, then blue (0x00BBGGRR), the reverse of the usual RRGGBB spelling, so each path in
 * from text or a table swaps the order. Arithmetic on text runs in doubles and passes through
 * checked32, which raises an overflow error where a result does not fit 32 bits. ColorStep is
 * shared, changeable state that ReduceChannel reads at each call.
 */
#include "ColorMath.h"

#include "platform/RuntimeError.h"

#include <QColor>
#include <QComboBox>
#include <cmath>

namespace CPICKERmodColor {

// The spacing of the levels ReduceChannel rounds to. At 1 every channel value stays as it is; it
// must not be 0, because ReduceChannel divides by it.
qint16 ColorStep = 1;

QColor toQColor(qint32 c) { return QColor(redOf(c), greenOf(c), blueOf(c)); }

// The packed form has no place for alpha, so transparency is dropped here and toQColor gives an
// opaque colour.
qint32 fromQColor(const QColor& c) { return RGB(c.red(), c.green(), c.blue()); }

namespace {
// The range is tested before the cast, because converting a double that does not fit an integer is
// undefined in C++.
qint32 checked32(double v)
{
    if (v > 2147483647.0 || v < -2147483648.0) raiseError(Err::Overflow);
    return static_cast<qint32>(v);
}

// Gives 0 to 15 for either letter case, and -1 for a character that is no hex digit, which
// HexToLong relies on.
int hexDigit(QChar c)
{
    static const QString digits = QStringLiteral("0123456789ABCDEF");
    return digits.indexOf(c.toUpper());
}
}

// Adds up the digits from the right, each times its power of 16: "1F" gives 15 + 1 * 16 = 31.
// Empty text gives 0, and so does text of 256 characters or more. The result is signed, so
// "7FFFFFFF" is the largest value accepted and "FFFFFFFF" raises an overflow.
qint32 HexToLong(const QString& text)
{
    if (text.size() >= 256) return 0;
    double sum = 0;
    for (qsizetype i = text.size() - 1; i >= 0; --i) {
        const int digit = hexDigit(text[i]);
        // One bad character makes the whole text 0; the digits already added are thrown away.
        if (digit < 0) return 0;
        sum = checked32(sum + digit * std::pow(16.0, double(text.size() - 1 - i)));
    }
    return static_cast<qint32>(sum);
}

// Changes the caller's text as well: a leading # is removed and the rest put in upper case. Pairs
// are taken from the left and the first becomes the lowest byte, which is red: "#FF8000" gives 255
// + 128 * 256 + 0 = 33023, or 0x0080FF.
qint32 HexToColor(QString& text)
{
    if (text.startsWith('#')) text.remove(0, 1);
    text = text.toUpper();
    double result = 0;
    int k = 0;
    // With an odd length the last pair is a single digit: "FFF" gives 255 + 15 * 256 = 4095. A
    // pair with a bad character adds 0, and the other pairs still count.
    for (qsizetype i = 0; i < text.size(); i += 2, ++k)
        result = checked32(result + HexToLong(text.mid(i, 2)) * std::pow(256.0, k));
    return static_cast<qint32>(result);
}

// The first number is red, the second green, the third blue: "255,128,0" gives 255 + 128 * 256 =
// 33023. The numbers are not limited to 255, so a larger one carries into the next channel:
// "256,0,0" gives 256, which is green 1.
qint32 RGBTextToColor(const QString& text)
{
    if (text.isEmpty()) return 0;
    double sum = 0;
    const QStringList parts = text.split(',');
    for (qsizetype k = 0; k < parts.size(); ++k) {
        double value = 0;
        for (QChar c : parts[k]) {
            // Reading stops at the first character that is no digit, so "12x" counts as 12, and a
            // part that begins with a space or a sign counts as 0.
            if (!c.isDigit()) break;
            value = value * 10 + c.digitValue();
        }
        sum += value * std::pow(256.0, double(k));
    }
    return checked32(std::nearbyint(sum));
}

// Splits a value into bytes[1] to bytes[count], lowest byte first; bytes[0] is not written by the
// loop. With redim the vector is resized and zeroed; without it the vector must already hold count
// + 1 elements, or a subscript error is raised.
void LongToBytes(qint64 value, int count, std::vector<quint8>& bytes, bool redim)
{
    if (redim) bytes.assign(count + 1, 0);
    if (bytes.size() < size_t(count) + 1) raiseError(Err::SubscriptOutOfRange);
    // Works from the highest byte down and subtracts each one: 33023 in 3 bytes gives 0, then 128
    // (leaving 255), then 255.
    for (int p = count; p >= 1; --p) {
        const double d = std::pow(256.0, p - 1);
        const double b = std::trunc(double(value) / d);
        // A value too large for count bytes fails at the top byte, as 256 does with a count of 1.
        // A negative value fails by the lowest byte at the latest.
        if (b < 0 || b > 255) raiseError(Err::Overflow);
        bytes[p] = static_cast<quint8>(b);
        value -= static_cast<qint64>(d * b);
    }
}

// Each channel becomes 255 minus itself: red 255, green 128, blue 0 turns into 0, 127, 255. A
// negative colour, or one above 0xFFFFFF, raises an overflow in LongToBytes.
qint32 InvertColor(qint32 color)
{
    std::vector<quint8> b;
    LongToBytes(color, 3, b, true);
    return RGB(255 - b[1], 255 - b[2], 255 - b[3]);
}

// Rounds a channel from 0 to 255 down to a multiple of ColorStep, yet lets full brightness
// survive. With a step of 64, 100 becomes 64 and 254 becomes 192, while 255 is raised to 256,
// divides evenly and comes back as 255.
quint8 ReduceChannel(int value)
{
    const int s = ColorStep;
    const int t = value > 255 - s ? value + 1 : value;
    const int c = s * (t / s);
    // 256 does not fit a byte and would wrap to 0, turning the brightest value into the darkest.
    return static_cast<quint8>(c > 255 ? c - 1 : c);
}

qint32 ReduceColor(qint32 color)
{
    return RGB(ReduceChannel(redOf(color)), ReduceChannel(greenOf(color)), ReduceChannel(blueOf(color)));
}

// Brightens a colour by a level, which FadeTick keeps from 0 to 255. Red and green grow by the
// level itself, blue in proportion to its own value, so a blue of 0 stays 0. Level 96 turns red
// 100, green 200, blue 64 into 196, 255 (capped from 296) and 64 + 64 * 96 / 192 = 96.
qint32 FadeColor(qint32 color, int level)
{
    int r = redOf(color) + level;
    int g = greenOf(color) + level;
    int b = blueOf(color) + (blueOf(color) * level) / 192;
    // Without the cap a channel above 255 would carry into the next one when the three are packed.
    if (level > 0) {
        r = std::min(r, 255);
        g = std::min(g, 255);
        b = std::min(b, 255);
    }
    return r + 256 * g + 65536 * b;
}

namespace {
// Turns 0xRRGGBB into the packed order: 0xFF8C00 becomes 255 + 140 * 256 = 36095, or 0x008CFF. The
// red part is not masked, so the argument must stay within 24 bits.
constexpr qint32 web(quint32 rrggbb) { return RGB(rrggbb >> 16, (rrggbb >> 8) & 255, rrggbb & 255); }
}

// The first entry's -1 cannot clash with a colour, since web gives 0 to 0xFFFFFF here. Some names
// share a value, such as aqua and cyan, so a search by value stops at the earlier one.
const std::vector<NamedColor>& WebColors()
{
    static const std::vector<NamedColor> list = {
        { "[not in the list]", -1 },
        { "aliceblue", web(0xF0F8FF) },
        { "antiquewhite", web(0xFAEBD7) },
        { "aqua", web(0x00FFFF) },
        { "aquamarine", web(0x7FFFD4) },
        { "azure", web(0xF0FFFF) },
        { "beige", web(0xF5F5DC) },
        { "bisque", web(0xFFE4C4) },
        { "black", web(0x000000) },
        { "blanchedalmond", web(0xFFEBCD) },
        { "blue", web(0x0000FF) },
        { "blueviolet", web(0x8A2BE2) },
        { "brown", web(0xA52A2A) },
        { "burlywood", web(0xDEB887) },
        { "cadetblue", web(0x5F9EA0) },
        { "chartreuse", web(0x7FFF00) },
        { "chocolate", web(0xD2691E) },
        { "coral", web(0xFF7F50) },
        { "cornflower", web(0x6495ED) },
        { "cornsilk", web(0xFFF8DC) },
        { "crimson", web(0xDC143C) },
        { "cyan", web(0x00FFFF) },
        { "darkblue", web(0x00008B) },
        { "darkcyan", web(0x008B8B) },
        { "darkgoldenrod", web(0xB8860B) },
        { "darkgray", web(0xA9A9A9) },
        { "darkgreen", web(0x006400) },
        { "darkkhaki", web(0xBDB76B) },
        { "darkmagenta", web(0x8B008B) },
        { "darkolivegreen", web(0x556B2F) },
        { "darkorange", web(0xFF8C00) },
        { "darkorchid", web(0x9932CC) },
        { "darkred", web(0x8B0000) },
        { "darksalmon", web(0xE9967A) },
        { "darkseagreen", web(0x8FBC8B) },
        { "darkslateblue", web(0x483D8B) },
        { "darkslategray", web(0x2F4F4F) },
        { "darkturquoise", web(0x00CED1) },
        { "darkviolet", web(0x9400D3) },
        { "deeppink", web(0xFF1493) },
        { "deepskyblue", web(0x00BFFF) },
        { "dimgray", web(0x696969) },
        { "dodgerblue", web(0x1E90FF) },
        { "firebrick", web(0xB22222) },
        { "floralwhite", web(0xFFFAF0) },
        { "forestgreen", web(0x228B22) },
        { "fuchia", web(0xFF00FF) },
        { "gainsboro", web(0xDCDCDC) },
        { "ghostwhite", web(0xF8F8FF) },
        { "gold", web(0xFFD700) },
        { "goldenrod", web(0xDAA520) },
        { "gray", web(0x808080) },
        { "green", web(0x008000) },
        { "greenyellow", web(0xADFF2F) },
        { "honeydew", web(0xF0FFF0) },
        { "hotpink", web(0xFF69B4) },
        { "indianred", web(0xCD5C5C) },
        { "indigo", web(0x4B0082) },
        { "ivory", web(0xFFFFF0) },
        { "khaki", web(0xF0E68C) },
        { "lavender", web(0xE6E6FA) },
        { "lavenderblush", web(0xFFF0F5) },
        { "lawngreen", web(0x7CFC00) },
        { "lemonchiffon", web(0xFFFACD) },
        { "lightblue", web(0xADD8E6) },
        { "lightcoral", web(0xF08080) },
        { "lightcyan", web(0xE0FFFF) },
        { "lightgoldenrodyellow", web(0xFAFAD2) },
        { "lightgreen", web(0x90EE90) },
        { "lightgrey", web(0xD3D3D3) },
        { "lightpink", web(0xFFB6C1) },
        { "lightsalmon", web(0xFFA07A) },
        { "lightseagreen", web(0x20B2AA) },
        { "lightskyblue", web(0x87CEFA) },
        { "lightslategray", web(0x778899) },
        { "lightsteelblue", web(0xB0C4DE) },
        { "lightyellow", web(0xFFFFE0) },
        { "lime", web(0x00FF00) },
        { "limegreen", web(0x32CD32) },
        { "linen", web(0xFAF0E6) },
        { "magenta", web(0xFF00FF) },
        { "maroon", web(0x800000) },
        { "mediumaquamarine", web(0x66CDAA) },
        { "mediumblue", web(0x0000CD) },
        { "mediumorchid", web(0xBA55D3) },
        { "mediumpurple", web(0x9370DB) },
        { "mediumseagreen", web(0x3CB371) },
        { "mediumslateblue", web(0x7B68EE) },
        { "mediumspringgreen", web(0x00FA9A) },
        { "mediumturquoise", web(0x48D1CC) },
        { "mediumvioletred", web(0xC71585) },
        { "midnightblue", web(0x191970) },
        { "mintcream", web(0xF5FFFA) },
        { "mistyrose", web(0xFFE4E1) },
        { "moccasin", web(0xFFE4B5) },
        { "navajowhite", web(0xFFDEAD) },
        { "navy", web(0x000080) },
        { "oldlace", web(0xFDF5E6) },
        { "olive", web(0x808000) },
        { "olivedrab", web(0x6B8E23) },
        { "orange", web(0xFFA500) },
        { "orangered", web(0xFF4500) },
        { "orchid", web(0xDA70D6) },
        { "palegoldenrod", web(0xEEE8AA) },
        { "palegreen", web(0x98FB98) },
        { "paleturquoise", web(0xAFEEEE) },
        { "palevioletred", web(0xDB7093) },
        { "papayawhip", web(0xFFEFD5) },
        { "peachpuff", web(0xFFDAB9) },
        { "peru", web(0xCD853F) },
        { "pink", web(0xFFC0CB) },
        { "plum", web(0xDDA0DD) },
        { "powderblue", web(0xB0E0E6) },
        { "purple", web(0x800080) },
        { "red", web(0xFF0000) },
        { "rosybrown", web(0xBC8F8F) },
        { "royalblue", web(0x4169E1) },
        { "saddlebrown", web(0x8B4513) },
        { "salmon", web(0xFA8072) },
        { "sandybrown", web(0xF4A460) },
        { "seagreen", web(0x2E8B57) },
        { "seashell", web(0xFFF5EE) },
        { "sienna", web(0xA0522D) },
        { "silver", web(0xC0C0C0) },
        { "skyblue", web(0x87CEEB) },
        { "slateblue", web(0x6A5ACD) },
        { "slategray", web(0x708090) },
        { "snow", web(0xFFFAFA) },
        { "springgreen", web(0x00FF7F) },
        { "steelblue", web(0x4682B4) },
        { "tan", web(0xD2B48C) },
        { "teal", web(0x008080) },
        { "thistle", web(0xD8BFD8) },
        { "tomato", web(0xFF6347) },
        { "turquoise", web(0x40E0D0) },
        { "violet", web(0xEE82EE) },
        { "wheat", web(0xF5DEB3) },
        { "white", web(0xFFFFFF) },
        { "whitesmoke", web(0xF5F5F5) },
        { "yellow", web(0xFFFF00) },
        { "yellowgreen", web(0x9ACD32) },
    };
    return list;
}

// Appends to whatever the box already holds; each item carries its packed colour as item data. In
// a box that was empty, item numbers match positions in WebColors.
void FillWebColors(QComboBox* list)
{
    for (const NamedColor& item : WebColors())
        list->addItem(QString::fromLatin1(item.name), item.value);
}

const std::vector<qint32>& PaletteColors()
{
    // Column by column, top to bottom, 14 to a column.
    static const std::vector<qint32> table = [] {
        // Position is meaning here: counting from 0, row r of column c is entry c * 14 + r, so the
        // third colour of the second column is entry 16, 0xFF6666. Adding or removing one entry
        // shifts all that follow. Columns 9 to 16 end in white, so a colour value does not
        // identify one cell.
        static const quint32 rows[] = {
            0xFFFFFF, 0xCC6600, 0xFF9999, 0x663333, 0xFF33FF, 0x9933CC, 0x330066, 0x0000CC, 0x33CCFF,
            0x00CCCC, 0x33CC66, 0x00FF33, 0x336600, 0x999933, // 1
            0xFFFFCC, 0x996633, 0xFF6666, 0xFF99CC, 0xFF00FF, 0x9933FF, 0x9999CC, 0x0033CC, 0x00CCFF,
            0x99FFCC, 0x00CC66, 0x00FF00, 0x99FF00, 0x999900, // 2
            0xFFFF99, 0x663300, 0xFF3333, 0xFF3399, 0xCC3399, 0x9900FF, 0x6666FF, 0x000033, 0x3399CC,
            0x66FFCC, 0x009933, 0x00CC00, 0x99FF33, 0x666600, // 3
            0xFFFF66, 0xFFCC99, 0xFF0033, 0xFF0099, 0xCC99CC, 0x660099, 0x6666CC, 0x0066FF, 0x0099CC,
            0x33FFCC, 0x99FF99, 0x33CC33, 0x99CC66, 0xCCCCCC, // 4
            0xFFFF33, 0xFF9966, 0xCC0033, 0xCC0066, 0xCC66CC, 0x663366, 0x666699, 0x0066CC, 0x003333,
            0x00FFCC, 0x66FF66, 0x00CC33, 0x99CC00, 0x999999, // 5
            0xFFFF00, 0xFF6600, 0xCC9999, 0x993366, 0xCC00CC, 0x9966CC, 0x333399, 0x3366CC, 0x99CCCC,
            0x33CCCC, 0x33FF66, 0x66FF00, 0x99CC33, 0x666666, // 6
            0xCCCC00, 0xCC6633, 0xCC6666, 0x660033, 0xCC33CC, 0x9966FF, 0x333366, 0x0033FF, 0x66CCCC,
            0x009999, 0x00FF66, 0x66FF33, 0x669900, 0x333333, // 7
            0xFFCC66, 0x993300, 0xCC3333, 0xFF66CC, 0x990099, 0x6600CC, 0x3333FF, 0x003399, 0x339999,
            0x66CC99, 0x339933, 0x33FF00, 0xCCFF66, 0x000000, // 8
            0xFFCC00, 0x660000, 0x993333, 0xFF00CC, 0x993399, 0x6633CC, 0x3300FF, 0x003366, 0x669999,
            0x33CC99, 0x006600, 0x33CC00, 0xCCFF00, 0xFFFFFF, // 9
            0xFFCC33, 0xFF6633, 0x990033, 0xFF33CC, 0xCC66FF, 0x663399, 0x3300CC, 0x99CCFF, 0x006666,
            0x00CC99, 0xCCFFCC, 0x339900, 0xCCFF33, 0xFFFFFF, // 10
            0xCC9900, 0xCC3300, 0x330000, 0xCC6699, 0xCC33FF, 0x330033, 0x3333CC, 0x3399FF, 0x336666,
            0x339966, 0x99CC99, 0x009900, 0xCCCC99, 0xFFFFFF, // 11
            0xCC9933, 0xFF3300, 0xFF6699, 0xCC0099, 0xCC00FF, 0xCCCCFF, 0x000099, 0x0099FF, 0xCCFFFF,
            0x009966, 0x66CC66, 0xCCFF99, 0x666633, 0xFFFFFF, // 12
            0x996600, 0xFF0000, 0xFF3366, 0x990066, 0x9900CC, 0x9999FF, 0x000066, 0x6699CC, 0x99FFFF,
            0x006633, 0x669966, 0x99FF66, 0x333300, 0xFFFFFF, // 13
            0xFF9900, 0xCC0000, 0xFF0066, 0xFFCCFF, 0x996699, 0x6633FF, 0x6699FF, 0x336699, 0x66FFFF,
            0x66FF99, 0x336633, 0x66CC00, 0xCCCC66, 0xFFFFFF, // 14
            0xFF9933, 0x990000, 0xCC3366, 0xFF99FF, 0x660066, 0x6600FF, 0x3366FF, 0x006699, 0x33FFFF,
            0x33FF99, 0x003300, 0x66CC33, 0xCCCC33, 0xFFFFFF, // 15
            0xCC9966, 0xFFCCCC, 0x996666, 0xFF66FF, 0xCC99FF, 0x330099, 0x0000FF, 0x66CCFF, 0x00FFFF,
            0x00FF99, 0x33FF33, 0x669933, 0x999966, 0xFFFFFF, // 16
        };
        // Runs once, at the first call, because the result initialises a static; later calls
        // return the same table.
        std::vector<qint32> out;
        for (quint32 c : rows)
            out.push_back(web(c));
        return out;
    }();
    return table;
}
}
