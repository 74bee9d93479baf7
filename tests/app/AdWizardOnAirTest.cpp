// The first fixed-time ad a new operator plans: "Ad Wizard", a slot, an ad
// added with the dates a new ad gets, Exit. The time-based session plays it
// at its slot today: a new ad's last date is not already past.
#include "ProgramFixture.h"
#include "core/AppGlobals.h"
#include "core/Forms.h"
#include "core/OutputGeometry.h"
#include "core/PlaylistFile.h"
#include "core/Settings.h"
#include "media/CadmerPlayer.h"
#include "playlist/frmMovieData.h"
#include "schedule/DayFile.h"
#include "schedule/FileListBox.h"
#include "schedule/ScheduleOnAir.h"
#include "schedule/SchedulePaths.h"
#include "schedule/TimeBasedSchedule.h"
#include "schedule/TimeBasedSession.h"
#include "schedule/WizardAdEntry.h"
#include "schedule/frmAdWizard.h"
#include "support/ServeUntil.h"
#include "support/WindowCheck.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>

namespace {

constexpr int SlotAt2000 = 239; // the slot grid's row of 20:00:00
enum AdColumn { Sno, File, From, To, Dur };

// A click of the operator's mouse on the item of `view`.
void click(QAbstractItemView& view, const QModelIndex& index)
{
    view.scrollTo(index);
    const QPointF at = view.visualRect(index).center();
    QWidget* viewport = view.viewport();
    for (QEvent::Type type : { QEvent::MouseButtonPress, QEvent::MouseButtonRelease }) {
        QMouseEvent event(type, at, viewport->mapToGlobal(at), Qt::LeftButton,
            type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &event);
    }
}

// Keys typed into the month view as the operator types them.
void type(QCalendarWidget& calendar, const QString& text, Qt::Key last)
{
    QWidget* view = calendar.findChild<QTableView*>();
    view->setFocus();
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, c.isDigit() ? Qt::Key(Qt::Key_0 + c.digitValue()) : Qt::Key_unknown,
            Qt::NoModifier, QString(c));
        QApplication::sendEvent(view, &press);
    }
    QKeyEvent press(QEvent::KeyPress, last, Qt::NoModifier);
    QApplication::sendEvent(view, &press);
}

QStringList row(const QTableWidget& ads, int r)
{
    QStringList cells;
    for (int c = Sno; c <= Dur; ++c)
        cells << ads.item(r, c)->text();
    return cells;
}

}

TEST_F(ProgramFixture, AFixedTimeAdAddedTodayPlaysAtItsSlot)
{
    Settings.playout.TimeBasedPlayout = 1;
    App.MediaFilePattern = Geometry::mediaFilePattern(Edition::Kind::News); // as the start-up sets it
    place({ "Spot.mp4", 5, true });
    const QDate today = QDate::currentDate();

    operatorWindow().Command20->click();
    auto* wizard = Forms::find<frmAdWizard>("frmAdWizard");
    ASSERT_NE(wizard, nullptr);
    click(*wizard->MSHFlexGrid1, wizard->MSHFlexGrid1->model()->index(SlotAt2000, 0));
    ASSERT_EQ(wizard->Label2->text(), "20:00:00");
    const auto addSpot = [&] {
        ASSERT_TRUE(wizard->File1->select("Spot.mp4"));
        click(*wizard->File1, wizard->File1->currentIndex());
        ASSERT_TRUE(wizard->cmdAdd->isEnabled()) << "the preview did not open the ad";
        wizard->cmdAdd->click();
    };
    addSpot();
    addSpot();
    const QString aYearOn = SchedulePaths::dateText(today.addYears(1));
    ASSERT_EQ(wizard->FlexSel->rowCount(), 2);
    const QString length = wizard->FlexSel->item(0, Dur)->text();
    EXPECT_EQ(row(*wizard->FlexSel, 0), QStringList({ "1", "Spot.mp4", "01-01-2018", aYearOn, length }));

    // The second ad's To Date typed into the month view in the machine's
    // short date form and taken with Enter, as a click would take it.
    click(*wizard->FlexSel, wizard->FlexSel->model()->index(1, To));
    const QDate typed = today.addYears(2);
    type(*wizard->MonthView1, typed.toString(wizard->MonthView1->locale().dateFormat(QLocale::ShortFormat)),
        Qt::Key_Return);
    EXPECT_EQ(wizard->FlexSel->item(1, To)->text(), SchedulePaths::dateText(typed));
    EXPECT_EQ(wizard->FlexSel->item(1, To)->background().color(), QColor(255, 255, 0));
    WindowCheck::save(*wizard, "frmAdWizard-new-ads");
    wizard->cmdExit->click();
    const QList<DayScheduleSlot> day = DayFile::read(SchedulePaths::dayFile(today));
    ASSERT_EQ(day.size(), DayFile::SlotsADay + 1);
    EXPECT_EQ(day[240].AdTrack.trimmed(), "WIZ AD 200000");

    // A second into the slot the session starts: the ads play from there.
    TimeBasedSession& session = ScheduleOnAir::installed()->session();
    session.systemTime = [today] { return QDateTime(today, QTime(20, 0, 1)); };
    startPlay();
    const QList<PlaylistEntry> planned = PlaylistFile::read(TimeBasedFiles::wizardPlaylist());
    ASSERT_EQ(planned.size(), 2) << "an ad of today is left out as out of its dates";
    EXPECT_EQ(planned[0].File, "Spot.mp4");
    EXPECT_TRUE(serveUntil([&] { return player().MediaInfo().startsWith("C:\\Media\\Ads\\Spot.mp4"); }, 5000))
        << "the ad is not on air: " << player().MediaInfo().toStdString();
    stop();
}
