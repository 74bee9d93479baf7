/*
 * Builds the banner's text and colour afresh from two sources, the standing alerts in
 * StandingAlerts and the ends gathered in m_ended, and hides it when both are empty. showOn and
 * endedOn find the window's banner by its object name, or make it, and then call refresh; the
 * timer clears m_ended and refreshes again. The banner sets its own geometry, which an event
 * filter on the parent keeps up to date.
 */
#include "AlertBanner.h"

#include "AlertDayLog.h"
#include "StandingAlerts.h"

#include <QEvent>
#include <QTimer>

namespace {
constexpr int Height = 28;
const QColor StandingColour(192, 0, 0);
const QColor EndedColour(0, 110, 40);
}

AlertBanner::AlertBanner(QWidget* window)
    : QLabel(window)
    , tmrEnded(new QTimer(this))
{
    setObjectName(QStringLiteral("AlertBanner"));
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignCenter);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    setAutoFillBackground(true);
    QFont bold = font();
    bold.setBold(true);
    setFont(bold);
    tmrEnded->setObjectName(QStringLiteral("tmrEnded"));
    tmrEnded->setSingleShot(true);
    tmrEnded->setInterval(EndShownMs);
    connect(tmrEnded, &QTimer::timeout, this, &AlertBanner::tmrEnded_Timer);
    window->installEventFilter(this);
    fit();
}

AlertBanner* AlertBanner::of(QWidget* window)
{
    // Searching direct children alone keeps a banner that belongs to a widget nested deeper from
    // being taken for this window's.
    return window ? window->findChild<AlertBanner*>(QStringLiteral("AlertBanner"), Qt::FindDirectChildrenOnly)
                  : nullptr;
}

AlertBanner* AlertBanner::on(QWidget* window)
{
    AlertBanner* banner = of(window);
    return banner ? banner : new AlertBanner(window);
}

void AlertBanner::showOn(QWidget* window)
{
    if (!window) return;
    // No banner is made just to stay hidden, while one that exists is still refreshed so that it
    // can hide or change.
    if (!of(window) && StandingAlerts::instance().standing().isEmpty()) return;
    on(window)->refresh();
}

void AlertBanner::endedOn(QWidget* window, const Alert& alert, double seconds)
{
    if (!window) return;
    AlertBanner* banner = on(window);
    banner->m_ended << AlertDayLog::kindWords(alert.name) + QStringLiteral(", ")
            + AlertDayLog::lengthWords(seconds);
    // Starting a running timer restarts it, so ends that follow closely gather in one text and go
    // together, EndShownMs after the latest.
    banner->tmrEnded->start();
    banner->refresh();
}

void AlertBanner::tmrEnded_Timer()
{
    m_ended.clear();
    refresh();
}

void AlertBanner::refresh()
{
    const QList<Alert> alerts = StandingAlerts::instance().standing();
    if (alerts.isEmpty() && m_ended.isEmpty()) {
        hide();
        return;
    }
    QStringList parts;
    for (const Alert& alert : alerts)
        parts << QStringLiteral("%1 since %2").arg(alert.name.toUpper(), alert.since.toString(QStringLiteral("HH:mm:ss")));
    QString text;
    if (!alerts.isEmpty()) {
        const QString entry = alerts.last().entry;
        text = QStringLiteral("ALERT: ") + parts.join(QStringLiteral(", "))
            + (entry.isEmpty() ? QString() : QStringLiteral(" - ") + entry);
    }
    if (!m_ended.isEmpty())
        text += (text.isEmpty() ? QString() : QStringLiteral("   |   ")) + QStringLiteral("Ended: ")
            + m_ended.join(QStringLiteral("; "));
    setText(text);
    QPalette colours = palette();
    // One standing alert keeps the banner red even while ends are told beside it.
    colours.setColor(QPalette::Window, alerts.isEmpty() ? EndedColour : StandingColour);
    colours.setColor(QPalette::WindowText, Qt::white);
    setPalette(colours);
    fit();
    show();
    raise();
}

void AlertBanner::fit()
{
    QWidget* window = parentWidget();
    // The window's "Alerts" button at the top right stays in sight and at hand.
    const QWidget* button = window->findChild<QWidget*>(QStringLiteral("cmdAlerts"));
    // A button at x 700 and y 4 leaves the banner 696 wide; a hidden button, or one below the
    // banner's height, leaves it the full width.
    const int right
        = button && button->isVisible() && button->y() < Height ? button->x() - 4 : window->width();
    setGeometry(0, 0, std::max(0, right), Height);
}

bool AlertBanner::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parentWidget()
        && (event->type() == QEvent::Resize || event->type() == QEvent::LayoutRequest))
        fit();
    return QLabel::eventFilter(watched, event);
}
