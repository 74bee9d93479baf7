#pragma once

class QCalendarWidget;

// A calendar's month arrows carry only an icon: they say what they do in a
// tool tip, as every other button of the program does.
void nameCalendarButtons(QCalendarWidget& calendar);
