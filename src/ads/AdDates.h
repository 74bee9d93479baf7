#pragma once

#include <QDate>
#include <QString>

// The dates of ad groups, "dd-mmm-yyyy" with English month names whatever the
// system's language ("01-Jan-2021").
namespace AdDates {

QString text(const QDate& date);

// Reads the texts people and older files put in a date field: "1-Jan-2021",
// "01 january 2021", "01/01/2021" (day first), "2021-01-01"; month names in
// any case, two-digit years 00-29 as 2000s and 30-99 as 1900s. A text that is
// no date gives a null date.
QDate parse(const QString& text);

}
