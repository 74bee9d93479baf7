/*
 * Draws a line of text character by character from cached layouts, so that a change repaints only
 * the tail that differs. setText and paintEvent add up the same cached advances, which keeps the
 * repainted area in line with the drawing.
 */
#include "ClockLabel.h"

#include <QEvent>
#include <QLabel>
#include <QPaintEvent>
#include <QPainter>

// The widest text is also the first one shown, until setText replaces it.
ClockLabel::ClockLabel(const QString& widest, QWidget* parent)
    : QWidget(parent)
    , m_widest(widest)
    , m_text(widest)
{
}

QSize ClockLabel::sizeHint() const
{
    // A throwaway label in the same font supplies the size.
    QLabel label(m_widest);
    label.setFont(font());
    return label.sizeHint();
}

// Both texts' characters from the first that differs on, as the longer of the two lies.
void ClockLabel::setText(const QString& text)
{
    if (text == m_text) return;
    qsizetype same = 0;
    while (same < text.size() && same < m_text.size() && text[same] == m_text[same])
        ++same;
    // From "12:30:45" to "12:30:46" the first 7 characters agree, so just the last one is
    // repainted. The old span is measured before the text is replaced, so that a shorter text also
    // erases what it leaves behind.
    const QRect before = spanOf(m_text, same);
    m_text = text;
    update(before.united(spanOf(m_text, same)));
}

const ClockLabel::Character& ClockLabel::character(QChar c)
{
    // The returned reference is good until the next insertion into the hash, so callers use it
    // before asking for another character.
    auto found = m_characters.find(c);
    if (found == m_characters.end()) {
        QStaticText layout(c);
        layout.setTextFormat(Qt::PlainText);
        layout.prepare(QTransform(), font());
        found = m_characters.insert(c, { layout, QFontMetricsF(font()).horizontalAdvance(c) });
    }
    return *found;
}

QRect ClockLabel::spanOf(const QString& text, qsizetype from)
{
    qreal left = 0, right = 0;
    for (qsizetype i = 0; i < text.size(); ++i)
        (i < from ? left : right) += character(text[i]).advance;
    // A glyph may reach a pixel either side of its advance.
    return QRect(int(left) - 1, 0, int(right) + 3, height());
}

int ClockLabel::baselineTop() const { return (height() - m_fontHeight) / 2; }

void ClockLabel::paintEvent(QPaintEvent* event)
{
    if (m_fontHeight < 0) m_fontHeight = QFontMetrics(font()).height();
    QPainter painter(this);
    if (testAttribute(Qt::WA_OpaquePaintEvent)) painter.fillRect(event->rect(), palette().brush(backgroundRole()));
    // The painter comes with the widget's font.
    painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, foregroundRole()));
    const QRect dirty = event->rect();
    qreal x = 0;
    for (const QChar c : m_text) {
        const Character& shown = character(c);
        if (x + shown.advance + 1 >= dirty.left() && x - 1 <= dirty.right())
            painter.drawStaticText(QPointF(x, baselineTop()), shown.layout);
        // Skipped characters advance x too, or the later ones would shift left.
        x += shown.advance;
    }
}

void ClockLabel::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange) {
        // Layouts, advances and height belong to the old font; -1 has the next paint measure the
        // height again.
        m_characters.clear();
        m_fontHeight = -1;
    }
    QWidget::changeEvent(event);
}
