/*
 * Turns the marked-up text of a movie's variables into styled lines and draws them in a box. parse
 * cuts the text at its tags and feeds the pieces in order to a Parser, whose style stack and
 * current alignment decide how the next words look. paint parses the rows, measures the lines at
 * sizes derived from the box, then draws them with one scale for the whole block. What the markup
 * leaves unset stays empty in a Run or Line until paint fills it from the Style.
 */
#include "render/FlashText.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QRegularExpression>

namespace FlashText {

namespace {

// One pass from left to right, so a decoded character is not decoded again: "&amp;lt;" gives
// "&lt;" and stops there. An entity that is not in the table stays as written.
QString decodeEntities(const QString& text)
{
    if (!text.contains(u'&')) return text;
    static const QList<std::pair<QString, QString>> entities = { { "&amp;", "&" }, { "&lt;", "<" },
        { "&gt;", ">" }, { "&quot;", "\"" }, { "&apos;", "'" }, { "&nbsp;", QString(QChar(0xa0)) } };
    QString out;
    for (qsizetype i = 0; i < text.size();) {
        bool matched = false;
        if (text[i] == u'&') {
            for (const auto& [name, value] : entities) {
                if (text.mid(i, name.size()).compare(name, Qt::CaseInsensitive) == 0) {
                    out += value;
                    i += name.size();
                    matched = true;
                    break;
                }
            }
        }
        if (!matched) out += text[i++];
    }
    return out;
}

QString attribute(const QString& tag, const QString& name)
{
    const QRegularExpression re("\\b" + name + R"re(\s*=\s*(?:'([^']*)'|"([^"]*)"|([^\s>]+)))re",
        QRegularExpression::CaseInsensitiveOption);
    const auto m = re.match(tag);
    if (!m.hasMatch()) return {};
    // The groups are the single-quoted, double-quoted and bare forms. An unmatched group starts at
    // -1, so a quoted empty value still ends the search here.
    for (int group = 1; group <= 3; ++group)
        if (m.capturedStart(group) >= 0) return m.captured(group);
    return {};
}

// An unknown or missing value gives the empty alignment, for which paint takes the box's own.
Qt::Alignment alignmentOf(const QString& value)
{
    const QString v = value.toLower();
    if (v == "center") return Qt::AlignHCenter;
    if (v == "right") return Qt::AlignRight;
    if (v == "left") return Qt::AlignLeft;
    return {};
}

// A "<" opens a tag only when a name (or a closing mark) follows it.
bool opensTag(const QString& text, qsizetype at)
{
    if (at + 1 >= text.size()) return false;
    const QChar next = text[at + 1];
    return next.isLetter() || next == u'/' || next == u'\\';
}

bool sameStyle(const Run& a, const Run& b)
{
    return a.face == b.face && a.size == b.size && a.color == b.color && a.bold == b.bold
        && a.italic == b.italic && a.underline == b.underline;
}

// lines and m_styles each hold one entry from the start and keep at least that one while tags are
// read, so back() is valid throughout.
class Parser {
public:
    QList<Line> lines { Line {} };

    void text(const QString& raw)
    {
        // Entities are decoded after parse has found the tags, so an escaped "<" cannot open one.
        const QStringList parts = decodeEntities(raw).split(QRegularExpression("\r\n|\r|\n"));
        for (qsizetype i = 0; i < parts.size(); ++i) {
            if (i > 0) newLine();
            if (parts[i].isEmpty()) continue;
            QList<Run>& runs = lines.back().runs;
            // Joins text that arrives in pieces, as when parse hands over "a <" and " b" apart.
            if (!runs.isEmpty() && sameStyle(runs.back(), m_styles.back())) {
                runs.back().text += parts[i];
                continue;
            }
            Run run = m_styles.back();
            run.text = parts[i];
            runs += run;
        }
    }

    void tag(const QString& tag)
    {
        const bool closing = tag.startsWith(u'/') || tag.startsWith(u'\\');
        const QString name = tag.mid(closing ? 1 : 0).section(QRegularExpression("[\\s/>]"), 0, 0).toLower();
        if (name == "br") {
            newLine();
        } else if (name == "p") {
            // Breaks only a line that has text: a closing p ends its line, and an opening p right
            // after it reuses the empty one instead of leaving a gap.
            if (!lines.back().runs.isEmpty()) newLine();
            m_align = closing ? Qt::Alignment() : alignmentOf(attribute(tag, "align"));
            lines.back().align = m_align;
        } else if (name == "b" || name == "strong" || name == "i" || name == "em" || name == "u"
            || name == "font") {
            if (closing) {
                // Closing takes off the newest style, whatever its name. The base style at the
                // bottom stays, so surplus closing tags change nothing.
                if (m_styles.size() > 1) m_styles.pop_back();
                return;
            }
            Run style = m_styles.back();
            if (name == "b" || name == "strong") style.bold = true;
            if (name == "i" || name == "em") style.italic = true;
            if (name == "u") style.underline = true;
            if (name == "font") {
                if (const QString face = attribute(tag, "face"); !face.isEmpty()) style.face = face;
                if (const double size = attribute(tag, "size").toDouble(); size > 0) style.size = size;
                if (const QString color = attribute(tag, "color"); QColor::isValidColorName(color))
                    style.color = QColor::fromString(color);
            }
            // Pushed even when no attribute was usable, so the closing tag has an entry of its own
            // to take off.
            m_styles += style;
        }
    }

private:
    QList<Run> m_styles { Run {} };
    Qt::Alignment m_align;

    void newLine() { lines += Line { m_align, {} }; }
};

QFont fontFor(const Run& run, const Style& style, double defaultSize)
{
    QFont font(run.face.isEmpty() ? style.face : run.face);
    // A pixel size must be at least 1, and a very low box could round to 0.
    font.setPixelSize(std::max(1, qRound(run.size > 0 ? run.size : defaultSize)));
    font.setBold(run.bold);
    font.setItalic(run.italic);
    font.setUnderline(run.underline);
    return font;
}

struct Measured {
    Line line;
    double width = 0;
    double ascent = 0;
    double height = 0;
};

} // namespace

QList<Line> parse(const QString& text)
{
    Parser parser;
    qsizetype at = 0;
    while (at < text.size()) {
        const qsizetype open = text.indexOf(u'<', at);
        if (open < 0) {
            parser.text(text.mid(at));
            break;
        }
        if (!opensTag(text, open)) {
            parser.text(text.mid(at, open + 1 - at));
            at = open + 1;
            continue;
        }
        const qsizetype close = text.indexOf(u'>', open);
        // A tag that is not closed is kept as text up to the end.
        if (close < 0) {
            parser.text(text.mid(at));
            break;
        }
        parser.text(text.mid(at, open - at));
        parser.tag(text.mid(open + 1, close - open - 1));
        at = close + 1;
    }
    // Empty lines at either end come from the markup around the text, not from it.
    QList<Line>& lines = parser.lines;
    while (!lines.isEmpty() && lines.back().runs.isEmpty())
        lines.pop_back();
    while (!lines.isEmpty() && lines.front().runs.isEmpty())
        lines.pop_front();
    return lines;
}

void paint(QPainter& painter, const QRectF& box, const QStringList& rows, const Style& style)
{
    QList<Line> lines;
    for (const QString& row : rows)
        lines += parse(row);
    if (lines.isEmpty() || box.isEmpty()) return;

    // One line in a box 100 high gets min(70, 60) = 60 pixels, two lines get min(35, 60) = 35.
    // Runs with a size of their own ignore this.
    const double defaultSize = std::min(box.height() * 0.7 / lines.size(), box.height() * 0.6);
    QList<Measured> measured;
    double totalHeight = 0;
    double widest = 0;
    for (const Line& line : lines) {
        Measured m { line };
        for (const Run& run : line.runs) {
            const QFontMetricsF metrics(fontFor(run, style, defaultSize));
            m.width += metrics.horizontalAdvance(run.text);
            m.ascent = std::max(m.ascent, metrics.ascent());
            m.height = std::max(m.height, metrics.height());
        }
        // A blank line between others has no run to measure, so it takes the height of the default
        // font.
        if (line.runs.isEmpty()) m.height = QFontMetricsF(fontFor({}, style, defaultSize)).height();
        totalHeight += m.height;
        widest = std::max(widest, m.width);
        measured += m;
    }

    const double margin = std::min(box.width(), box.height()) * 0.05;
    const QRectF inner = box.adjusted(margin, 0, -margin, 0);
    // One factor for both directions, at most 1, so text is shrunk but not enlarged. With an inner
    // width of 190 and a widest line of 380 it is 0.5 if the height allows. The lower limit of 1.0
    // keeps a zero width from dividing.
    const double scale = std::min({ 1.0, box.height() / totalHeight, inner.width() / std::max(1.0, widest) });

    painter.save();
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.translate(inner.left(), box.top() + (box.height() - totalHeight * scale) / 2);
    painter.scale(scale, scale);
    // The inner width in the units the lines were measured in: 190 / 0.5 = 380.
    const double width = inner.width() / scale;
    double y = 0;
    for (const Measured& m : measured) {
        const Qt::Alignment align = m.line.align ? m.line.align : style.align;
        double x = align & Qt::AlignHCenter ? (width - m.width) / 2
            : align & Qt::AlignRight        ? width - m.width
                                            : 0;
        // The runs of a line stand on one baseline, set by its largest ascent, so mixed sizes line
        // up.
        for (const Run& run : m.line.runs) {
            const QFont font = fontFor(run, style, defaultSize);
            painter.setFont(font);
            if (style.shadow) {
                painter.setPen(Qt::black);
                painter.drawText(QPointF(x + 1, y + m.ascent + 1), run.text);
            }
            painter.setPen(run.color.isValid() ? run.color : style.color);
            painter.drawText(QPointF(x, y + m.ascent), run.text);
            x += QFontMetricsF(font).horizontalAdvance(run.text);
        }
        y += m.height;
    }
    painter.restore();
}

}
