/*
 * Finds the calendar's month arrows by the object names Qt gives them and sets their tool tips; a
 * button not found is skipped.
 */
#include "CalendarButtons.h"

#include <QCalendarWidget>
#include <QToolButton>

void nameCalendarButtons(QCalendarWidget& calendar)
{
    if (auto* back = calendar.findChild<QToolButton*>(QStringLiteral("qt_calendar_prevmonth")))
        back->setToolTip(QStringLiteral("Previous month"));
    if (auto* on = calendar.findChild<QToolButton*>(QStringLiteral("qt_calendar_nextmonth")))
        on->setToolTip(QStringLiteral("Next month"));
}
