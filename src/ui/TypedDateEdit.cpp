/*
 * Collects typed digits for one date part at a time: keyPressEvent gathers them in m_typed,
 * fillSection puts them into the date and tells whether to move on. Gaining focus, a key that is
 * no digit or a change of part starts the digits afresh.
 */
#include "TypedDateEdit.h"

#include <QKeyEvent>

TypedDateEdit::TypedDateEdit(const QDate& date, QWidget* parent)
    : QDateEdit(date, parent)
{
}

void TypedDateEdit::focusInEvent(QFocusEvent* event)
{
    m_typed.clear();
    QDateEdit::focusInEvent(event);
}

void TypedDateEdit::keyPressEvent(QKeyEvent* event)
{
    const QString text = event->text();
    const Section section = currentSection();
    const bool digit = text.size() == 1 && text.front().isDigit();
    if (!digit || (section != DaySection && section != MonthSection && section != YearSection)) {
        m_typed.clear();
        QDateEdit::keyPressEvent(event);
        return;
    }
    if (section != m_typedSection) m_typed.clear();
    m_typedSection = section;
    m_typed += text;
    if (!fillSection(section, m_typed.toInt(), int(m_typed.size()))) return;
    m_typed.clear();
    const int next = currentSectionIndex() + 1;
    if (next < sectionCount()) setCurrentSectionIndex(next);
    setSelectedSection(currentSection());
}

bool TypedDateEdit::fillSection(Section section, int value, int digits)
{
    const QDate shown = date();
    int year = shown.year(), month = shown.month(), day = shown.day();
    bool complete = false;
    if (section == YearSection) {
        complete = digits == 4;
        if (!complete) return false;
        year = value;
    } else {
        const int largest = section == DaySection ? 31 : 12;
        // One digit that no second digit could follow within the part completes it.
        complete = digits == 2 || value * 10 > largest;
        // A lone 0 waits for its second digit; 00 ends the part and leaves the date as it was.
        if (value < 1) return complete;
        if (value > largest) value = largest;
        (section == DaySection ? day : month) = value;
    }
    // A day too large for the month is cut to its last one: with 31 January 2023 shown, typing
    // month 2 gives 28 February.
    const QDate typed(year, month, qMin(day, QDate(year, month, 1).daysInMonth()));
    if (typed.isValid()) setDate(typed);
    return complete;
}
