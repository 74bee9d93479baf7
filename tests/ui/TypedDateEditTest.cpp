// Digits typed into a date box, part by part, as an operator types a date.
#include "ui/TypedDateEdit.h"

#include <QApplication>
#include <QKeyEvent>
#include <gtest/gtest.h>

namespace {

void type(QWidget& box, const QString& digits)
{
    for (const QChar c : digits) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key(Qt::Key_0 + c.digitValue()), Qt::NoModifier, QString(c));
        QApplication::sendEvent(&box, &press);
    }
}

}

TEST(TypedDateEdit, DigitsFillEachPartAndMoveOn)
{
    struct Case {
        const char* format;
        const char* keys;
        QDate shown;
    };
    const QDate start(2026, 12, 25);
    for (const Case& c : {
             Case { "dd-MMM-yyyy", "15032027", QDate(2027, 3, 15) },
             Case { "dd-MMM-yyyy", "432028",
                 QDate(2028, 3, 4) }, // a digit no second can follow completes its part
             Case { "dd-MMM-yyyy", "1", QDate(2026, 12, 1) }, // waits for a second digit
             Case { "dd-MMM-yyyy", "3111", QDate(2026, 11, 30) }, // the day kept within the month
             Case { "dd-MMM-yyyy", "0209", QDate(2026, 9, 2) }, // leading zeros
             Case { "dd-MMM-yyyy", "19", QDate(2026, 12, 19) },
             Case { "dd-MMM-yyyy", "99", QDate(2026, 9, 9) }, // each 9 completes its part
             Case { "dd-MMM-yyyy", "00", QDate(2026, 12, 25) }, // no day 0: the day stays
             Case { "dd-MM-yyyy", "01012030", QDate(2030, 1, 1) },
         }) {
        TypedDateEdit box(start);
        box.setLocale(QLocale(QLocale::English, QLocale::UnitedKingdom));
        box.setDisplayFormat(QString::fromLatin1(c.format));
        box.setCurrentSectionIndex(0);
        type(box, QString::fromLatin1(c.keys));
        EXPECT_EQ(box.date(), c.shown) << c.format << " " << c.keys;
    }
}

// The arrows and the part a date is typed into stay the box's own.
TEST(TypedDateEdit, UpAndDownStillStepThePart)
{
    TypedDateEdit box(QDate(2026, 12, 25));
    box.setDisplayFormat(QStringLiteral("dd-MM-yyyy"));
    box.setCurrentSectionIndex(0);
    QKeyEvent up(QEvent::KeyPress, Qt::Key_Up, Qt::NoModifier);
    QApplication::sendEvent(&box, &up);
    EXPECT_EQ(box.date(), QDate(2026, 12, 26));
    box.setCurrentSectionIndex(2);
    type(box, QStringLiteral("2031"));
    EXPECT_EQ(box.date(), QDate(2031, 12, 26));
}
