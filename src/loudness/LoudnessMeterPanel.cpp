/*
 * Draws the output's loudness as a line of figures above a bar. figuresChanged() pulls a reading
 * from the source, stores it in m_shown and asks for a repaint only if it would look different;
 * painting and text() work from that stored reading. The source is called unchecked, so it must
 * not be empty.
 */
#include "LoudnessMeterPanel.h"

#include "loudness/LoudnessGain.h"

#include <QPaintEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace {

// The bar's scale, in LUFS.
constexpr double Floor = -50;
constexpr double Ceiling = 0;

// Below the absolute gate there is no reading (a pause's silence would read
// thousands of LU under it).
bool reads(double lufs) { return OutputLoudnessMeter::Reading::reads(lufs); }

QString figure(double lufs) { return reads(lufs) ? QString::number(lufs, 'f', 1) : QStringLiteral("\u2014"); }

// Places a loudness on the scale from 0 to 1, clamped at the ends: -23 LUFS gives 27 / 50 = 0.54.
double share(double lufs) { return std::clamp((lufs - Floor) / (Ceiling - Floor), 0.0, 1.0); }

}

// Minus infinity in each figure stands for no reading until the first figuresChanged().
LoudnessMeterPanel::LoudnessMeterPanel(Source source, QWidget* parent)
    : QWidget(parent)
    , m_source(std::move(source))
    , m_shown { -HUGE_VAL, -HUGE_VAL, -HUGE_VAL, -HUGE_VAL }
{
    setObjectName(QStringLiteral("LoudnessMeter"));
    // As wide as its widest figures, so that it fits the session buttons' row on a small screen.
    setMinimumSize(fontMetrics().horizontalAdvance(QStringLiteral("M -88.8  S -88.8  I -88.8 LUFS")) + 4, 34);
    setToolTip(QStringLiteral("Loudness of the output (LUFS): momentary, short-term, and the entry's integrated so far"));
}

QString LoudnessMeterPanel::text() const
{
    return QStringLiteral("M %1  S %2  I %3 LUFS")
        .arg(figure(m_shown.momentary), figure(m_shown.shortTerm), figure(m_shown.entryIntegrated));
}

void LoudnessMeterPanel::figuresChanged()
{
    const OutputLoudnessMeter::Reading now = m_source();
    const bool same = now.showsAs(m_shown);
    m_shown = now;
    if (!same) update();
}

void LoudnessMeterPanel::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Catches up with the meter, so that the panel does not appear with old figures.
    figuresChanged();
}

void LoudnessMeterPanel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRect bar(0, height() - 12, width(), 12);
    painter.fillRect(bar, QColor(32, 32, 32));
    // Read at each paint, so a changed target shows from the next repaint on.
    const double target = LoudnessRule::fromSettings().target;
    const auto at = [&](double lufs) { return bar.left() + int(std::lround(share(lufs) * (bar.width() - 1))); };
    if (reads(m_shown.momentary)) {
        // Orange starts more than 1 LU above the target: over -22 for a target of -23.
        const bool over = m_shown.momentary > target + 1;
        painter.fillRect(QRect(bar.left(), bar.top() + 2, at(m_shown.momentary) - bar.left(), bar.height() - 4),
            over ? QColor(220, 120, 0) : QColor(0, 170, 70));
    }
    if (reads(m_shown.shortTerm)) painter.fillRect(QRect(at(m_shown.shortTerm), bar.top(), 2, bar.height()), Qt::white);
    painter.fillRect(QRect(at(target) - 1, bar.top() - 3, 3, bar.height() + 3), Qt::red);
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(QRect(0, 0, width(), height() - 13), Qt::AlignLeft | Qt::AlignVCenter, text());
}
