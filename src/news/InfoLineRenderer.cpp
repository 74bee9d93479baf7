/*
 * Loads one news-line message into a text document and paints that document into a picture.
 * Loading picks a path by the message's kind: headlines and single lines are set as plain text and
 * then formatted as a whole, while rich text brings its own formatting. The document, the
 * single-line text and its font outlive each load, so the order in which messages are loaded
 * affects the result. Drawing changes none of them.
 */
#include "InfoLineRenderer.h"

#include "render/BandText.h"
#include "render/RichText.h"

#include <QImage>
#include <QPainter>
#include <QTextCursor>

namespace {
constexpr qint32 White = 0xFFFFFF;
// The box's standing font, which headlines keep until a single-line message sets another.
const char* const StandingFace = "Arial";

QColor fromBgr(qint32 bgr) { return QColor(bgr & 0xff, (bgr >> 8) & 0xff, (bgr >> 16) & 0xff); }
}

InfoLineRenderer::InfoLineRenderer()
{
    m_box.setDefaultFont(QFont(QString::fromLatin1(StandingFace), 13));
    m_unicodeFont = { QString::fromLatin1(StandingFace), White, 20, false };
}

void InfoLineRenderer::setWholeText(const QString& text)
{
    m_box.clear();
    m_box.setPlainText(text);
}

void InfoLineRenderer::formatWholeText(const QString& face, double points, qint32 colour, bool bold)
{
    QTextCursor all(&m_box);
    all.select(QTextCursor::Document);
    QTextCharFormat format;
    // An empty face or a size of 0 is left out of the format, and merging then keeps what the text
    // already has.
    if (!face.isEmpty()) format.setFontFamilies({ face });
    if (points > 0) format.setFontPointSize(points);
    format.setForeground(fromBgr(colour));
    format.setFontWeight(bold ? QFont::Bold : QFont::Normal);
    all.mergeCharFormat(format);
}

void InfoLineRenderer::LoadInfoLineFile(const QString& path)
{
    using InfoLineMessage::Kind;
    switch (InfoLineMessage::kindOf(path)) {
    case Kind::Headline: {
        QString line;
        if (InfoLineMessage::readHeadline(path, line)) setWholeText(BandText::cut(line, path));
        // Runs even when no headline was read; the box then still holds the earlier message, now
        // in white bold 13 point. The empty face leaves the family alone.
        formatWholeText({}, 13, White, true);
        break;
    }
    case Kind::RichText: {
        m_box.clear();
        BandText::loadRtf(m_box, path);
        break;
    }
    case Kind::SingleLine: {
        // The result is not needed: for a missing file the text of the last single-line message
        // stays and is shown again.
        InfoLineMessage::readSingleLine(path, m_unicodeText);
        setWholeText(m_unicodeText);
        InfoLineMessage::readFont(path, m_unicodeFont);
        QFont standing = m_box.defaultFont();
        standing.setFamily(m_unicodeFont.name);
        if (m_unicodeFont.size > 0) standing.setPointSize(m_unicodeFont.size);
        // Changes the standing font as well as this text, so a later headline, which names no
        // face, takes this family.
        m_box.setDefaultFont(standing);
        formatWholeText(m_unicodeFont.name, m_unicodeFont.size, m_unicodeFont.colour, m_unicodeFont.bold);
        break;
    }
    case Kind::None:
        break;
    }
}

void InfoLineRenderer::draw(QImage& picture, int left) const
{
    if (picture.isNull() || left >= picture.width()) return;
    QPainter painter(&picture);
    // The rectangle is in twips. With left 100 in a picture 720 wide it starts at 1500 and is 9300
    // wide, ending at the picture's edge. A negative left starts the text outside the picture, as
    // scrolling needs.
    RichText::render(
        m_box, painter, QRect(left * 15, 0, (picture.width() - left) * 15, picture.height() * 15));
}
