#include "AlertBanner.h"

#include "StandingAlerts.h"

#include <QEvent>

namespace {
constexpr int Height = 28;
}

AlertBanner::AlertBanner(QWidget* window)
    : QLabel(window)
{
    setObjectName(QStringLiteral("AlertBanner"));
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignCenter);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, QColor(192, 0, 0));
    colours.setColor(QPalette::WindowText, Qt::white);
    setPalette(colours);
    QFont bold = font();
    bold.setBold(true);
    setFont(bold);
    window->installEventFilter(this);
    fit();
}

AlertBanner* AlertBanner::of(QWidget* window)
{
    return window ? window->findChild<AlertBanner*>(QStringLiteral("AlertBanner"), Qt::FindDirectChildrenOnly)
                  : nullptr;
}

void AlertBanner::showOn(QWidget* window)
{
    if (!window) return;
    AlertBanner* banner = of(window);
    if (!banner && StandingAlerts::instance().standing().isEmpty()) return;
    if (!banner) banner = new AlertBanner(window);
    banner->refresh();
}

void AlertBanner::refresh()
{
    const QList<Alert> alerts = StandingAlerts::instance().standing();
    if (alerts.isEmpty()) {
        hide();
        return;
    }
    QStringList parts;
    for (const Alert& alert : alerts)
        parts << QStringLiteral("%1 since %2").arg(alert.name.toUpper(), alert.since.toString(QStringLiteral("HH:mm:ss")));
    const QString entry = alerts.last().entry;
    setText(QStringLiteral("ALERT: ") + parts.join(QStringLiteral(", "))
        + (entry.isEmpty() ? QString() : QStringLiteral(" - ") + entry));
    fit();
    show();
    raise();
}

void AlertBanner::fit() { setGeometry(0, 0, parentWidget()->width(), Height); }

bool AlertBanner::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize) fit();
    return QLabel::eventFilter(watched, event);
}
