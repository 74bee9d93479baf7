#include "ClockLabel.h"

#include <QEvent>
#include <QLabel>
#include <QPaintEvent>
#include <QPainter>

ClockLabel::ClockLabel(const QString& widest, QWidget* parent)
    : QWidget(parent)
    , m_widest(widest)
    , m_text(widest)
{
}

QSize ClockLabel::sizeHint() const
{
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
    const QRect before = spanOf(m_text, same);
    m_text = text;
    update(before.united(spanOf(m_text, same)));
}

QRect ClockLabel::spanOf(const QString& text, qsizetype from) const
{
    const QFontMetricsF metrics(font());
    qreal left = 0, right = 0;
    for (qsizetype i = 0; i < text.size(); ++i)
        (i < from ? left : right) += metrics.horizontalAdvance(text[i]);
    // A glyph may reach a pixel either side of its advance.
    return QRect(int(left) - 1, 0, int(right) + 3, height());
}

int ClockLabel::baselineTop() const { return (height() - QFontMetrics(font()).height()) / 2; }

void ClockLabel::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.setFont(font());
    painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, foregroundRole()));
    const QFontMetricsF metrics(font());
    const QRect dirty = event->rect();
    qreal x = 0;
    for (const QChar c : m_text) {
        const qreal advance = metrics.horizontalAdvance(c);
        if (x + advance + 1 >= dirty.left() && x - 1 <= dirty.right()) {
            auto shown = m_characters.find(c);
            if (shown == m_characters.end()) {
                shown = m_characters.insert(c, QStaticText(QString(c)));
                shown->setTextFormat(Qt::PlainText);
                shown->prepare(painter.transform(), font());
            }
            painter.drawStaticText(QPointF(x, baselineTop()), *shown);
        }
        x += advance;
    }
}

void ClockLabel::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange) m_characters.clear();
    QWidget::changeEvent(event);
}
