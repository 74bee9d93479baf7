/*
 * Turns RTF into the contents of a QTextDocument in one pass over the characters. Braces save and
 * restore formatting and destination, and control words change them. Characters to keep end in
 * text(), which sends them to the body, a font name, the colour table or picture data. Body text
 * gathers into a run that must be flushed before its format changes or anything else is inserted.
 * Bounds on characters, runs, picture pixels and font families are used up on the way, and the
 * first cut in the text ends the reading.
 */
#include "platform/BoundedRead.h"
#include "platform/FileLocation.h"
#include "platform/Log.h"
#include "RichText.h"
#include "RichTextPicture.h"
#include "RichTextRun.h"
#include "platform/PlainFile.h"
#include "platform/RuntimeError.h"
#include "platform/VbValue.h"

#include <QColor>
#include <QFile>
#include <QFont>
#include <QMap>
#include <QSet>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextImageFormat>
#include <QUrl>
#include <algorithm>
#include <atomic>
#include <string>
#include <string_view>
#include <vector>

namespace {
// Serves raw bytes from 0x80 up as well as \'hh escapes, so both spellings of a character give the
// same result: byte 0x93 becomes the left double quote, U+201C.
QChar fromCodePage(unsigned char byte) { return Vb::fromCp1252(QByteArray(1, char(byte))).at(0); }

// Where text() sends a character. The destination belongs to the group, so a closing brace brings
// back the one outside it.
enum class Destination { Text, FontTable, ColorTable, Picture, Skip };

// Pictures are named once in the whole program, so that a picture copied
// into another document never takes the place of one already there.
std::atomic<quint64> pictureNumber = 0;

// Real documents nest a few groups; thousands of "{" are no document.
constexpr size_t MostNesting = 200;

struct CharState : RichText::RunFormat {
    int unicodeSkip = 1;
};

// What an opening brace saves and a closing brace restores. Alignment, fonts and colours are kept
// in the Reader instead, so a \qc set inside a group still holds after it.
struct GroupState {
    CharState chars;
    Destination destination = Destination::Text;
};

// Pairs beginEditBlock() with endEditBlock() on every way out of the scope. It keeps a reference,
// so the cursor must outlive it, and it cannot be copied, since a copy would end the block twice.
class EditBlock {
public:
    explicit EditBlock(QTextCursor& cursor)
        : m_cursor(cursor)
    {
        m_cursor.beginEditBlock();
    }
    ~EditBlock() { m_cursor.endEditBlock(); }
    EditBlock(const EditBlock&) = delete;
    EditBlock& operator=(const EditBlock&) = delete;

private:
    QTextCursor& m_cursor;
};

class Reader {
public:
    Reader(QTextDocument& document, const QString& rtf, const RichText::Bounds& bounds)
        : m_rtf(rtf)
        , m_cursor(&document)
        , m_room(bounds.characters)
        , m_runsRoom(bounds.runs)
        , m_pixelsRoom(bounds.picturePixels)
        , m_mostFamilies(bounds.fontFamilies)
    {
        // The old content goes first; the cursor is then made anew, so that it starts in the
        // emptied document.
        document.clear();
        m_cursor = QTextCursor(&document);
    }

    void run()
    {
        // One edit: the document is laid out once at the end, not again at
        // every insert (which made a paragraph of many runs quadratic to read).
        const EditBlock edit(m_cursor);
        // Nothing goes in after a cut, so the rest is not read.
        while (m_pos < m_rtf.size() && m_outcome.cut == RichText::ReadOutcome::Cut::None) {
            const QChar c = m_rtf[m_pos++];
            if (c == '{') {
                // The run is written before the group can change the format it was gathered under.
                flush();
                if (m_stack.size() >= MostNesting) {
                    // The brace is already consumed and nothing was pushed, so skipGroup() takes
                    // the matching closing brace too and the stack stays balanced.
                    skipGroup();
                    continue;
                }
                m_stack.push_back(m_state);
                m_groupStart = true;
                continue;
            }
            // True only for what directly follows an opening brace. Words such as \pict and
            // \footer open a destination only there; elsewhere they do not divert the text after
            // them.
            const bool groupStart = std::exchange(m_groupStart, false);
            if (c == '}') {
                endGroup();
            } else if (c == '\\') {
                controlWord(groupStart);
            } else if (c == '\r' || c == '\n') {
                continue;
            } else {
                text(c.unicode() >= 0x80 && c.unicode() <= 0xFF
                        ? fromCodePage(static_cast<unsigned char>(c.unicode()))
                        : c);
            }
        }
        // Text after the last brace or control word is still waiting here.
        flush();
        m_cursor.setBlockFormat(m_block);
    }

    const RichText::ReadOutcome& outcome() const { return m_outcome; }

private:
    // Room for one more character (a picture counts as one) and the run it
    // starts, and for the paragraph end before it when it starts a
    // paragraph: a paragraph end that nothing follows adds nothing.
    bool takeRoomForContent(bool startsRun)
    {
        const int paragraph = m_pendingParagraph ? 1 : 0;
        return takeRoom(1 + paragraph, paragraph + (startsRun ? 1 : 0));
    }

    bool takeRoom(qsizetype characters, qsizetype runs)
    {
        using Cut = RichText::ReadOutcome::Cut;
        // Once text is left out, nothing after it goes in.
        if (m_outcome.cut != Cut::None) return false;
        // Nothing is subtracted unless both amounts fit. Example with room for 2 characters: in
        // "A\par B" the A leaves 1, the \par costs nothing yet, and B needs 2, its own and the
        // paragraph end, so the text is cut after A.
        if (m_room < characters)
            m_outcome.cut = Cut::AtCharacters;
        else if (m_runsRoom < runs)
            m_outcome.cut = Cut::AtRuns;
        else {
            m_room -= characters;
            m_runsRoom -= runs;
            return true;
        }
        return false;
    }

    // Passes over a group and every group in it, up to its closing brace,
    // and over binary data whatever bytes it holds.
    void skipGroup()
    {
        // A counter instead of recursion, so that thousands of nested braces cost no call stack.
        qsizetype depth = 1;
        while (m_pos < m_rtf.size() && depth > 0) {
            const QChar c = m_rtf[m_pos++];
            if (c == '\\')
                skipControlInSkippedGroup();
            else if (c == '{')
                ++depth;
            else if (c == '}')
                --depth;
        }
    }

    void skipControlInSkippedGroup()
    {
        // Only \bin with a digit after it carries data to jump over. After any other backslash one
        // character is passed, which keeps an escaped \{ or \} from being counted as a brace.
        if (m_rtf.mid(m_pos, 3) != QLatin1String("bin") || m_pos + 3 >= m_rtf.size()
            || !m_rtf[m_pos + 3].isDigit()) {
            ++m_pos;
            return;
        }
        m_pos += 3;
        skipBinary(number());
    }

    void endGroup()
    {
        // Must come before the state is restored: the run still needs the format of the group that
        // is closing.
        flush();
        // A font entry closed without a semicolon is stored here. After a semicolon the name is
        // already empty, so the entry is not overwritten.
        if (m_state.destination == Destination::FontTable && !m_name.trimmed().isEmpty()) commitFont();
        if (m_stack.empty()) return;
        // A group nested inside \pict returns to a Picture destination or is itself not one, so
        // the picture is placed once, when its own group closes.
        const bool pictureEnds = m_state.destination == Destination::Picture
            && m_stack.back().destination != Destination::Picture;
        m_state = m_stack.back();
        m_stack.pop_back();
        if (pictureEnds) placePicture();
    }

    // The digits at the reading position, bounded far above any length.
    qint64 number()
    {
        qint64 value = 0;
        // The cap is applied at each digit, so a long row of digits cannot overflow.
        while (m_pos < m_rtf.size() && m_rtf[m_pos].isDigit())
            value = std::min(value * 10 + m_rtf[m_pos++].digitValue(), qint64(1) << 40);
        // One space after the number only ends the control word. In "\bin4 abcd" the data starts
        // at the a.
        if (m_pos < m_rtf.size() && m_rtf[m_pos] == ' ') ++m_pos;
        return value;
    }

    // \binN: N bytes of data follow; they are never read as RTF.
    void skipBinary(qint64 length)
    {
        // A length beyond the end of the text is cut to what is left. Moving past the data in one
        // step keeps braces and backslashes inside it from being read as RTF.
        const qint64 n = std::min(length, qint64(m_rtf.size() - m_pos));
        if (m_state.destination == Destination::Picture) m_picture.addBytes(m_rtf.mid(m_pos, n).toLatin1());
        m_pos += n;
    }

    void controlWord(bool groupStart)
    {
        if (m_pos >= m_rtf.size()) return;
        const QChar c = m_rtf[m_pos];
        if (!c.isLetter()) {
            ++m_pos;
            controlSymbol(c);
            return;
        }
        // Control words are ASCII letters, compared as bytes: a text may hold many.
        std::string word;
        while (m_pos < m_rtf.size() && m_rtf[m_pos].isLetter() && m_rtf[m_pos].unicode() < 128)
            word += char(m_rtf[m_pos++].unicode());
        // The mark left by \* holds for the next control word only, whichever that is.
        const bool afterStar = std::exchange(m_afterStar, false);
        if (word == "bin") {
            skipBinary(number());
            return;
        }
        // Word processors keep their pictures in {\*\shppict{\pict ...}}, beside
        // a {\nonshppict ...} copy for older readers.
        if (afterStar && word == "shppict") {
            // The star has already turned the group to Skip. Going back to the destination before
            // it lets the inner \pict be read, since startPicture() accepts a picture only from
            // Text; inside a skipped group the destination stays Skip.
            m_state.destination = m_destinationBeforeStar;
            return;
        }
        bool hasParam = false;
        int param = 0;
        bool negative = false;
        // A sign belongs to the word only when digits follow it.
        if (m_pos + 1 < m_rtf.size() && m_rtf[m_pos] == '-' && m_rtf[m_pos + 1].isDigit()) {
            negative = true;
            ++m_pos;
        }
        while (m_pos < m_rtf.size() && m_rtf[m_pos].isDigit()) {
            hasParam = true;
            // Capped at 16777216 after each digit, so the next multiplication by ten still fits an
            // int.
            param = std::min(param * 10 + m_rtf[m_pos++].digitValue(), 1 << 24);
        }
        if (negative) param = -param;
        // A single space belongs to the control word and is dropped; a second one is text.
        if (m_pos < m_rtf.size() && m_rtf[m_pos] == ' ') ++m_pos;
        apply(word, hasParam, param, groupStart);
    }

    void controlSymbol(QChar c)
    {
        if (c == '\'') {
            // Two hex digits give one byte: \'e9 is 0xE9, the letter e with an acute accent. It
            // goes through text(), so it can also be part of a font name.
            const int byte = m_rtf.mid(m_pos, 2).toInt(nullptr, 16);
            m_pos += 2;
            text(fromCodePage(static_cast<unsigned char>(byte)));
        } else if (c == '*') {
            // A starred group is skipped unless the word that follows is \shppict, so the old
            // destination is remembered for that case.
            m_destinationBeforeStar = m_state.destination;
            m_afterStar = true;
            m_state.destination = Destination::Skip;
        } else if (c == '~') {
            text(QChar(0xA0));
        } else if (c == '_') {
            text(QChar(0x2011));
        } else if (c == '\\' || c == '{' || c == '}') {
            text(c);
        } else if (c == '\r' || c == '\n') {
            paragraph();
        }
    }

    // The order of the tests matters. Words that open a destination come first, then those of the
    // colour table, font table or picture, so that there \f names a table entry instead of
    // changing the font, and \par adds no paragraph. Only words met in the body get past the Skip
    // test. Alignment words need no flush: a block format covers the whole paragraph, and the
    // value in force at its \par wins.
    void apply(std::string_view w, bool hasParam, int param, bool groupStart)
    {
        CharState& s = m_state.chars;
        // A switch without a number turns on, as does any number but 0: \b and \b1 start bold, \b0
        // ends it.
        const bool on = !hasParam || param != 0;
        if (w == "deff")
            m_defaultFont = param;
        else if (w == "fonttbl")
            m_state.destination = Destination::FontTable;
        else if (w == "colortbl")
            m_state.destination = Destination::ColorTable;
        else if (groupStart && w == "pict")
            startPicture();
        else if (groupStart && isSkippedDestination(w))
            m_state.destination = Destination::Skip;
        else if (m_state.destination == Destination::ColorTable)
            colorWord(w, param);
        else if (m_state.destination == Destination::FontTable) {
            if (w == "f") m_fontNumber = param;
        } else if (m_state.destination == Destination::Picture)
            pictureWord(w, param);
        else if (m_state.destination == Destination::Skip)
            return;
        else if (w == "par")
            paragraph();
        else if (w == "line")
            text(QChar(0x2028));
        else if (w == "tab")
            text('\t');
        else if (w == "emdash")
            text(QChar(0x2014));
        else if (w == "endash")
            text(QChar(0x2013));
        else if (w == "bullet")
            text(QChar(0x2022));
        else if (w == "lquote")
            text(QChar(0x2018));
        else if (w == "rquote")
            text(QChar(0x2019));
        else if (w == "ldblquote")
            text(QChar(0x201C));
        else if (w == "rdblquote")
            text(QChar(0x201D));
        else if (w == "u")
            unicode(param);
        else if (w == "uc")
            s.unicodeSkip = std::max(param, 0);
        else if (w == "pard")
            m_block = QTextBlockFormat();
        else if (w == "ql")
            m_block.setAlignment(Qt::AlignLeft);
        else if (w == "qr")
            m_block.setAlignment(Qt::AlignRight);
        else if (w == "qc")
            m_block.setAlignment(Qt::AlignHCenter);
        else if (w == "qj")
            m_block.setAlignment(Qt::AlignJustify);
        else
            charWord(w, hasParam, param, on);
    }

    void charWord(std::string_view w, bool hasParam, int param, bool on)
    {
        // The change is made on a copy, because flush() formats the waiting text from
        // m_state.chars and must still see the old values. In "a\b c" the a is written plain
        // before bold takes hold. An unknown word returns before the flush and so does not split a
        // run.
        CharState s = m_state.chars;
        if (w == "plain")
            static_cast<RichText::RunFormat&>(s) = {};
        else if (w == "b")
            s.bold = on;
        else if (w == "i")
            s.italic = on;
        else if (w == "ul")
            s.underline = on;
        else if (w == "ulnone")
            s.underline = false;
        else if (w == "strike")
            s.strike = on;
        else if (w == "f")
            s.font = param;
        else if (w == "fs")
            s.halfPoints = hasParam && param > 0 ? param : 24;
        else if (w == "cf")
            s.foreground = param;
        else if (w == "highlight" || w == "cb")
            s.background = param;
        else if (w == "up")
            s.raise = hasParam ? param : 6;
        else if (w == "dn")
            s.raise = -(hasParam ? param : 6);
        else
            return;
        flush();
        m_state.chars = s;
    }

    // Groups whose text is not part of the body and would otherwise show up in it. Of a field only
    // the instruction is skipped; \fldrslt is not listed, so the field's result is read as text.
    static bool isSkippedDestination(std::string_view w)
    {
        static constexpr std::string_view words[] = { "stylesheet", "info", "nonshppict", "header", "footer", "headerl",
            "headerr", "footerl", "footerr", "footnote", "object", "listtable", "listoverridetable",
            "rsidtbl", "generator", "themedata", "colorschememapping", "latentstyles", "datastore",
            "xmlnstbl", "fldinst", "bkmkstart", "bkmkend" };
        return std::find(std::begin(words), std::end(words), w) != std::end(words);
    }

    // A picture past a cut is passed over unread.
    void startPicture()
    {
        // A picture in a skipped group or a table is skipped with it.
        m_state.destination = m_state.destination == Destination::Text && m_outcome.cut == RichText::ReadOutcome::Cut::None
            ? Destination::Picture
            : Destination::Skip;
        // Words and data of an earlier picture must not carry over into this one.
        m_picture = {};
    }

    void pictureWord(std::string_view w, int param)
    {
        using Kind = RichText::Picture::Kind;
        // Other picture formats leave the kind Unknown; decode() then gives a null image and the
        // picture is left out.
        RichText::Picture& p = m_picture;
        if (w == "pngblip")
            p.kind = Kind::Png;
        else if (w == "jpegblip")
            p.kind = Kind::Jpeg;
        else if (w == "dibitmap")
            p.kind = Kind::Dib;
        else if (w == "wbitmap")
            p.kind = Kind::DeviceBitmap;
        else if (w == "picw")
            p.width = param;
        else if (w == "pich")
            p.height = param;
        else if (w == "picwgoal")
            p.goalWidth = param;
        else if (w == "pichgoal")
            p.goalHeight = param;
        else if (w == "picscalex")
            p.scaleX = param;
        else if (w == "picscaley")
            p.scaleY = param;
        else if (w == "wbmbitspixel")
            p.bitsPerPixel = param;
        else if (w == "wbmwidthbytes")
            p.widthBytes = param;
    }

    // The picture goes in as an image whose pixels the document holds; one
    // that cannot be read, or is too large, is left out and the text goes on.
    void placePicture()
    {
        // The exchange also leaves m_picture empty, so the data is released when this method
        // returns.
        const RichText::Picture picture = std::exchange(m_picture, {});
        bool overBound = false;
        const QImage image = RichText::decode(picture, m_pixelsRoom, overBound);
        // This sets no cut: the text goes on, and a later, smaller picture may still fit. With
        // room for 1000000 pixels, two pictures of 800 by 600 leave 40000, and a third of that
        // size is left out.
        if (overBound) {
            m_outcome.picturesLeftOut = true;
            return;
        }
        const QSizeF shown = image.isNull() ? QSizeF() : RichText::displaySize(picture, image.size());
        if (shown.isEmpty()) {
            qCWarning(logPlatform) << "A picture in rich text could not be read and was left out";
            return;
        }
        // Room is taken only once the picture is known to be readable, so a damaged one costs
        // nothing. An image is always a run of its own.
        if (!takeRoomForContent(true)) return;
        m_pixelsRoom -= qint64(image.width()) * image.height();
        // The paragraph break comes first, or the picture would land at the end of the paragraph
        // before.
        startPendingParagraph();
        m_cursor.setBlockFormat(m_block);
        const QString name = QStringLiteral("rtfpicture:%1").arg(++pictureNumber);
        // The image format refers to the picture by name only, so the resource must be stored
        // under exactly that name.
        m_cursor.document()->addResource(QTextDocument::ImageResource, QUrl(name), image);
        QTextImageFormat format;
        format.setName(name);
        format.setWidth(shown.width());
        format.setHeight(shown.height());
        m_cursor.insertImage(format);
    }

    void colorWord(std::string_view w, int param)
    {
        const int v = std::clamp(param, 0, 255);
        if (w == "red")
            m_color.setRed(v);
        else if (w == "green")
            m_color.setGreen(v);
        else if (w == "blue")
            m_color.setBlue(v);
        else
            return;
        // Tells an entry that gives black, \red0\green0\blue0; from an empty one, which stands for
        // no colour. The value of m_color alone is the same for both.
        m_colorSet = true;
    }

    void unicode(int code)
    {
        if (code < 0) code += 65536;
        text(QChar(char16_t(code)));
        // The fallback characters that follow stand for the same character.
        for (int skip = m_state.chars.unicodeSkip; skip > 0 && m_pos < m_rtf.size(); --skip) {
            if (m_rtf[m_pos] == '\\' && m_pos + 1 < m_rtf.size() && m_rtf[m_pos + 1] == '\'')
                m_pos += 4;
            else if (m_rtf[m_pos] == '{' || m_rtf[m_pos] == '}' || m_rtf[m_pos] == '\\')
                break;
            else
                ++m_pos;
        }
    }

    void text(QChar c)
    {
        switch (m_state.destination) {
        case Destination::Text:
            // An empty m_pending means that this character starts a run. When there is no room the
            // character is dropped, and the cut just set makes run() stop.
            if (!takeRoomForContent(m_pending.isEmpty())) break;
            startPendingParagraph();
            m_pending += c;
            break;
        case Destination::Picture:
            m_picture.addHexDigit(c);
            break;
        case Destination::FontTable:
            if (c == ';')
                commitFont();
            else
                m_name += c;
            break;
        case Destination::ColorTable:
            if (c == ';') {
                // Each semicolon ends an entry, even an empty one, because \cf counts by position.
                // In "\colortbl;\red255\green0\blue0;" entry 0 is an invalid colour and entry 1 is
                // red.
                m_colors.push_back(m_colorSet ? m_color : QColor());
                m_color = QColor(0, 0, 0);
                m_colorSet = false;
            }
            break;
        case Destination::Skip:
            break;
        }
    }

    void startPendingParagraph()
    {
        if (!m_pendingParagraph) return;
        // The cursor is still in the paragraph that ended, so its own format is set before the new
        // block is inserted. Alignment words read since the \par apply to the next paragraph.
        m_cursor.setBlockFormat(m_paragraphFormat);
        m_cursor.insertBlock();
        m_pendingParagraph = false;
    }

    void commitFont()
    {
        // A number given twice keeps the later name. Clearing the name makes the next entry start
        // empty.
        m_fonts[m_fontNumber] = m_name.trimmed();
        m_name.clear();
    }

    // A paragraph ends here; the next one starts with the next text, so a
    // closing \par leaves no empty paragraph behind.
    void paragraph()
    {
        if (m_state.destination != Destination::Text) return;
        // Two \par in a row: the first is still waiting, and the second shows that an empty
        // paragraph stands between them. That one is inserted now and costs one character and one
        // run.
        if (m_pendingParagraph) {
            // The paragraph ended before is an empty one of the text.
            if (!takeRoom(1, 1)) return;
            m_cursor.setBlockFormat(m_paragraphFormat);
            m_cursor.insertBlock();
        }
        // The text still belongs to the paragraph being ended, so it is written before the break
        // is noted.
        flush();
        m_paragraphFormat = m_block;
        m_pendingParagraph = true;
    }

    void flush()
    {
        if (m_pending.isEmpty()) return;
        // Set at each flush, so that the current paragraph has its alignment even if no \par
        // follows.
        m_cursor.setBlockFormat(m_block);
        m_cursor.insertText(m_pending, format(m_state.chars));
        m_pending.clear();
    }

    QTextCharFormat format(const CharState& s)
    {
        QTextCharFormat f;
        // A negative number means that no font was chosen, and the one from \deff is used.
        const QString family = familyOf(s.font < 0 ? m_defaultFont : s.font);
        if (!family.isEmpty()) f.setFontFamilies(QStringList { family });
        // RTF gives sizes in half points: \fs21 is 10.5 points.
        f.setFontPointSize(s.halfPoints / 2.0);
        f.setFontWeight(s.bold ? QFont::Bold : QFont::Normal);
        f.setFontItalic(s.italic);
        f.setFontUnderline(s.underline);
        f.setFontStrikeOut(s.strike);
        // Without a valid colour the property stays unset, so the text takes the colour of
        // whatever shows the document.
        if (const QColor c = colorAt(s.foreground); c.isValid()) f.setForeground(c);
        if (const QColor c = colorAt(s.background); c.isValid()) f.setBackground(c);
        if (s.raise != 0) f.setProperty(RichText::RaiseProperty, s.raise);
        return f;
    }

    // The family of a font-table entry, while the families used stay within bounds.
    QString familyOf(int font)
    {
        const QString family = m_fonts.value(font);
        if (family.isEmpty() || m_families.contains(family)) return family;
        // Past the bound the text still goes in, but without a family. Families already in use
        // keep working: with a bound of 2, a third family is refused while the first two still
        // apply.
        if (m_families.size() >= m_mostFamilies) return {};
        m_families.insert(family);
        return family;
    }

    QColor colorAt(int index) const
    {
        // Index 0 means no colour of its own, whatever the table holds there; an index outside the
        // table is treated the same way.
        return index > 0 && index < int(m_colors.size()) ? m_colors[index] : QColor();
    }

    // Held by reference, so the string must outlive the Reader.
    const QString& m_rtf;
    // Escapes cut short at the end can move this past the last character, which is why the loops
    // test with less than.
    qsizetype m_pos = 0;
    QTextCursor m_cursor;
    GroupState m_state;
    std::vector<GroupState> m_stack;
    bool m_groupStart = false;
    // Body characters of one format not yet in the document. It is empty whenever
    // m_pendingParagraph is set, since paragraph() flushes first and text() inserts the break
    // before it adds anything.
    QString m_pending;
    QTextBlockFormat m_block;
    // The format of the paragraph that ended, copied at its \par because m_block may change before
    // the break is inserted.
    QTextBlockFormat m_paragraphFormat;
    bool m_pendingParagraph = false;
    QMap<int, QString> m_fonts;
    int m_fontNumber = 0;
    int m_defaultFont = 0;
    QString m_name;
    std::vector<QColor> m_colors;
    QColor m_color { 0, 0, 0 };
    bool m_colorSet = false;
    RichText::Picture m_picture;
    bool m_afterStar = false;
    Destination m_destinationBeforeStar = Destination::Text;
    qsizetype m_room;
    qsizetype m_runsRoom;
    // Pixels left for all pictures together, not for each.
    qint64 m_pixelsRoom;
    int m_mostFamilies;
    QSet<QString> m_families;
    RichText::ReadOutcome m_outcome;
};
}

// Reads within the default bounds and drops the outcome; a caller that must know of a cut or a
// picture left out uses the overload with bounds.
void RichText::fromRtf(QTextDocument& document, const QString& rtf) { Reader(document, rtf, {}).run(); }

RichText::ReadOutcome RichText::fromRtf(QTextDocument& document, const QString& rtf, const Bounds& bounds)
{
    Reader reader(document, rtf, bounds);
    reader.run();
    return reader.outcome();
}

// Latin-1 gives exactly one character for each byte, so the length after \bin counts characters of
// the string correctly, and skipBinary() gets the original bytes back with toLatin1(). Decoding
// the file as UTF-8 here would break both.
QString RichText::readFile(const QString& path)
{
    QFile file(FileLocation::forRead(path));
    if (!PlainFile::open(file, QIODevice::ReadOnly)) raiseError(Err::PathFileAccess);
    // Bytes above 127 stand for themselves; the reader takes them as Windows-1252.
    return QString::fromLatin1(BoundedRead::readAll(file, path, BoundedRead::RichTextLimit));
}
