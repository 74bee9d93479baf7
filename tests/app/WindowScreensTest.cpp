// Each window of the operator's day as the program opens it, on the screen
// the test runs on: it fits, its controls do not cover each other, its
// buttons say what they do and its text boxes take typing. Each window's
// picture is kept under the build folder's screenshots.
#include "ProgramFixture.h"

#include "core/AppGlobals.h"
#include "ads/frmMakeAds.h"
#include "ads/frmMakeScript.h"
#include "core/Forms.h"
#include "prefs/frmPref.h"
#include "core/Settings.h"
#include "schedule/DaySchedulePanel.h"
#include "schedule/SchedulePaths.h"
#include "news/frmEditRTFNews.h"
#include "news/frmNewsRelevant.h"
#include "engine/frmPlay.h"
#include "playlist/frmMovieData.h"
#include "render/RichTextBox.h"
#include "support/ServeUntil.h"
#include "support/WindowCheck.h"
#include "platform/MessageSink.h"
#include "ui/frmMsgBox.h"

#include <QApplication>
#include <QFileInfo>
#include <QGroupBox>
#include <QGuiApplication>
#include <QScreen>
#include <QCalendarWidget>
#include <QSet>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <gtest/gtest.h>

namespace {

class WindowScreens : public ProgramFixture {
protected:
    // A digit typed into each text box the operator can type in: the boxes
    // shown, enabled and not read-only.
    static QStringList typingInEveryBox(QWidget& window)
    {
        QStringList faults;
        for (QWidget* box : window.findChildren<QWidget*>()) {
            if (!box->isVisible() || !box->isEnabled()) continue;
            const auto* line = qobject_cast<QLineEdit*>(box);
            const auto* text = qobject_cast<QTextEdit*>(box);
            const auto* plain = qobject_cast<QPlainTextEdit*>(box);
            const bool typable = (line && !line->isReadOnly() && !qobject_cast<QAbstractSpinBox*>(box->parentWidget())
                                     && !qobject_cast<QComboBox*>(box->parentWidget()))
                || (text && !text->isReadOnly()) || (plain && !plain->isReadOnly());
            if (typable) faults += WindowCheck::typing(*box, QStringLiteral("7"));
        }
        return faults;
    }

    QWidget& open(const QString& name)
    {
        QWidget* w = Forms::show(name);
        if (!w) throw std::runtime_error("no window");
        QApplication::processEvents();
        return *w;
    }
    void check(QWidget& window, const QString& picture, const QList<WindowCheck::Overlap>& overlaps = {},
        const QList<const QWidget*>& scrolling = {})
    {
        QApplication::processEvents();
        WindowCheck::settle(window);
        const QString file = WindowCheck::save(window, picture);
        for (const QString& fault : WindowCheck::faults(window, overlaps, scrolling))
            ADD_FAILURE() << picture.toStdString() << ": " << fault.toStdString();
        std::cout << "picture " << file.toStdString() << "\n";
    }
};

// The news line editor shows the loaded message on its end-point strip, and
// the Height box changes the strip, not the place of the other controls.
TEST_F(WindowScreens, NewsLineEditor)
{
    write("Info1/MORNING.RTF",
        "{\\rtf1\\ansi{\\fonttbl{\\f0\\fnil Arial;}}{\\colortbl ;\\red255\\green255\\blue255;}"
        "\\cf1\\f0\\fs40 Morning news on the hour\\par}");
    auto& settings = dynamic_cast<frmNewsRelevant&>(open(frmNewsRelevant::WindowName));
    check(settings, "frmNewsRelevant");
    settings.cmdEditLine[0]->click();
    auto* editor = Forms::find<frmEditRTFNews>(frmEditRTFNews::WindowName);
    ASSERT_NE(editor, nullptr);
    QApplication::processEvents();
    const QRect strip(editor->Picture1->mapTo(editor, QPoint(0, 0)), editor->Picture1->size());
    const QImage shown = editor->grab().toImage();
    EXPECT_GT(brightPixels(shown, strip, 200), 50) << "the strip shows no text";
    const QPoint clearAt = editor->cmdClearEndPoint->mapTo(editor, QPoint(0, 0));
    EXPECT_TRUE(WindowCheck::typing(*editor->txtHeight, "40").isEmpty());
    QApplication::processEvents();
    EXPECT_EQ(editor->cmdClearEndPoint->mapTo(editor, QPoint(0, 0)), clearAt) << "the window was laid out again";
    EXPECT_EQ(editor->Picture1->height(), 40);
    check(*editor, "frmEditRTFNews");

    editor->Command2->click();
    QApplication::processEvents();
    EXPECT_EQ(Forms::find<frmEditRTFNews>(frmEditRTFNews::WindowName), nullptr) << "Exit left the editor open";
    settings.cmdExit->click();
    QApplication::processEvents();
    EXPECT_EQ(Forms::find<frmNewsRelevant>(frmNewsRelevant::WindowName), nullptr) << "Exit left the window open";
}

TEST_F(WindowScreens, EscClosesTheNewsWindows)
{
    for (const char* name : { frmNewsRelevant::WindowName, frmEditRTFNews::WindowName }) {
        QWidget& w = open(QString::fromLatin1(name));
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(&w, &esc);
        QApplication::processEvents();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(Forms::find<QWidget>(QString::fromLatin1(name)), nullptr) << name;
    }
}

// In time-based playout the day schedule lies over the whole "Play List"
// page: nothing of the playlist shows through, its buttons are whole, and
// its caption names the day picked.
TEST_F(WindowScreens, DaySchedulePanelCoversThePlayList)
{
    Settings.playout.TimeBasedPlayout = 1;
    frmMovieData& op = operatorWindow();
    op.show();
    op.SSTab2->setCurrentIndex(1);
    QApplication::processEvents();
    ASSERT_TRUE(op.Picture16->isVisible());
    QList<WindowCheck::Overlap> laidOver;
    for (QWidget* w : op.Picture7->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (w != op.Picture16) laidOver << WindowCheck::Overlap { op.Picture16, w };
    check(op, "frmMovieData-timebased", laidOver);

    auto* panel = op.Picture16->findChild<DaySchedulePanel*>();
    ASSERT_NE(panel, nullptr);
    // Where the panel's own background lies over the playlist's controls it
    // shows one plain colour, not the playlist's words.
    const QImage shown = op.grab().toImage();
    QSet<QRgb> colours;
    for (const QWidget* under : std::initializer_list<const QWidget*> { op.lblProgFrom, op.cmdSave, op.cmdMIMO, op.FlexG }) {
        const QRect area(under->mapTo(&op, QPoint(0, 0)), under->size());
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                if (const QWidget* top = op.childAt(x, y); top == op.Picture16 || top == panel)
                    colours.insert(shown.pixel(x, y));
    }
    EXPECT_FALSE(colours.isEmpty());
    EXPECT_LE(colours.size(), 4) << "the playlist shows through the day schedule";

    const QDate other = QDate::currentDate().addDays(3);
    panel->MonthView1->setSelectedDate(other);
    panel->MonthView1_DateClick(other);
    EXPECT_TRUE(panel->Label26->text().endsWith(SchedulePaths::dateText(other))) << panel->Label26->text().toStdString();
}

// A window asked to open low on the screen, as these did on a large one,
// opens wholly on it; one taller than the screen fits itself to it.
TEST_F(WindowScreens, WindowsOpenWhollyOnTheScreen)
{
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    for (const char* name : { "frmMovieData", "frmMakeScript", "frmMontages" }) {
        QWidget* w = QString::fromLatin1(name) == "frmMovieData" ? &operatorWindow() : Forms::load(QString::fromLatin1(name));
        ASSERT_NE(w, nullptr) << name;
        w->hide();
        w->move(screen.width() / 4, screen.height() * 2 / 3);
        w->show();
        QApplication::processEvents();
        WindowCheck::settle(*w);
        const QRect frame = WindowCheck::shownFrame(*w);
        EXPECT_TRUE(screen.contains(frame)) << name << " at " << frame.y() << " height " << frame.height();
        w->close();
    }
}

// The settings dialog ticks the output's own size, and no empty box lies over
// its controls on any tab.
TEST_F(WindowScreens, SettingsDialogShowsTheOutputSize)
{
    App.Resolution = 720;
    auto& dialog = dynamic_cast<frmPref&>(open("frmPref"));
    bool ticked = false;
    for (QRadioButton* option : dialog.OptionRes)
        ticked |= option->isVisible() && option->isChecked() && option->text().contains("720");
    EXPECT_TRUE(ticked) << "Display Output ticks nothing at 720x576";
    // A click on the caption of "Show Magic Bars" reaches the box.
    dialog.SSTab1->setCurrentIndex(2);
    const QPoint caption = dialog.Check3->mapTo(&dialog, QPoint(40, dialog.Check3->height() / 2));
    EXPECT_EQ(dialog.childAt(caption), dialog.Check3);
    for (int tab = 0; tab < dialog.SSTab1->count(); ++tab) {
        dialog.SSTab1->setCurrentIndex(tab);
        check(dialog, "frmPref-tab" + QString::number(tab));
        EXPECT_EQ(typingInEveryBox(dialog), QStringList()) << "tab " << tab;
    }
}

// The windows the menu and the operator window open, on each of their
// pages, with the text boxes an operator types in.
TEST_F(WindowScreens, ToolWindowsFitAndTakeTyping)
{
    auto& builder = dynamic_cast<frmMakeAds&>(open(frmMakeAds::WindowName));
    for (int tab = 0; tab < builder.SSTab1->count(); ++tab) {
        builder.SSTab1->setCurrentIndex(tab);
        check(builder, "frmMakeAds-tab" + QString::number(tab), {}, { builder.RichTextBox2 });
        EXPECT_EQ(typingInEveryBox(builder), QStringList()) << "tab " << tab;
    }
    builder.SSTab1->setCurrentIndex(1);
    EXPECT_EQ(WindowCheck::typing(*builder.RichTextBox1, "Open late"), QStringList());
    EXPECT_EQ(WindowCheck::typing(*builder.txtScrollSpeed, "2"), QStringList());
    builder.close();

    auto& library = dynamic_cast<frmMakeScript&>(open(frmMakeScript::WindowName));
    check(library, "frmMakeScript");
    library.close();

    for (const char* name : { "frmAMovieWiz", "frmMontages" }) {
        QWidget& w = open(QString::fromLatin1(name));
        check(w, QString::fromLatin1(name));
        EXPECT_EQ(typingInEveryBox(w), QStringList()) << name;
        w.close();
    }
}

TEST_F(WindowScreens, OperatorWindowPages)
{
    frmMovieData& op = operatorWindow();
    op.show();
    // A session's start shows the on-air pages.
    for (int page : { 2, 3 })
        op.SSTab2->setTabVisible(page, true);
    for (int page = 0; page < op.SSTab2->count(); ++page) {
        op.SSTab2->setCurrentIndex(page);
        check(op, "frmMovieData-page" + QString::number(page));
        EXPECT_EQ(typingInEveryBox(op), QStringList()) << "page " << page;
    }
    op.SSTab2->setCurrentIndex(2);
    QStringList headings;
    for (QGroupBox* box : op.picOnlineChanges->findChildren<QGroupBox*>())
        if (box->isVisible()) headings << box->title();
    for (const char* heading : { "Info Lines", "Scroll Ads", "Breaking News", "Weather Box", "Channel Logos",
             "Picture In Picture", "Remote", "Movie Information", "Video", "Extras", "Others" })
        EXPECT_TRUE(headings.contains(QLatin1String(heading))) << heading;
    for (QPushButton* b : op.picOnlineChanges->findChildren<QPushButton*>())
        EXPECT_NE(b->text(), "Set") << "a Set button that does not say what it sets";
    op.SSTab2->setCurrentIndex(1);
    EXPECT_EQ(WindowCheck::typing(*op.txtStartTime, "100000"), QStringList());
}


// Every other window the menu, the operator window and its editors open, as
// it opens on the screen.
TEST_F(WindowScreens, EveryWindowFitsItsScreen)
{
    operatorWindow().show();
    for (const char* name : { "frmCat", "frmMoreCats", "frmScriptsForEdit", "frmChannelLogos", "frmSelectLogo",
             "frmSupportTicket", "frmMark", "frmMultiFileSelector", "frmNewPlayTime", "frmTag_editor", "frmBlank",
             "frmRandomList", "frmVideoInstructions", "frmWeather", "frmPositioning2007", "frmToolsGoto",
             "frmTelePromter", "frmEditNotepad", "frmMakeInfoLine", "frmSelectAdPath", "frmPainter",
             "frmMakeAdLine", "frmSelectJPGSCROLL", "frmTV", "frmCustomLayout", "frmTBPLSelect", "frmTBPLSave",
             "frmTBPLOpen", "frmVideoPoint", "frmNSetFillerCat", "frmAdWizard", "frmVerticalAdSch",
             "frmDirectCricketScores", "frmCommunicate", "frmTessalyLogin", "frmVantreoLogin", "frmAMovieWiz",
             "frmNewsRelevant" }) {
        SCOPED_TRACE(name);
        const QString window = QString::fromLatin1(name);
        ASSERT_TRUE(Forms::isRegistered(window));
        QWidget& w = open(window);
        // Overlay boxes may be placed partly off the output picture.
        QList<const QWidget*> offPicture;
        if (window == "frmPositioning2007")
            for (const QWidget* box : w.findChildren<QWidget*>("picComp"))
                offPicture << box;
        check(w, window, {}, offPicture);
        for (const QString& fault : typingInEveryBox(w))
            ADD_FAILURE() << name << ": " << fault.toStdString();
        Forms::unload(window);
    }
}

// A left press and release at `at` inside `widget`.
void click(QWidget& widget, QPointF at)
{
    const QPointF global = widget.mapToGlobal(at);
    QMouseEvent down(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&widget, &down);
    QMouseEvent up(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&widget, &up);
}

// A click where the operator clicks: the button must be what the screen
// shows at its middle, whichever window lies there.
void clickWhereShown(QPushButton& button)
{
    const QPoint middle = button.rect().center();
    QWidget* shown = QApplication::widgetAt(button.mapToGlobal(middle));
    ASSERT_EQ(shown, &button) << button.text().toStdString() << " is covered by "
                              << (shown ? WindowCheck::describe(*shown).toStdString() : "nothing");
    click(button, middle);
}

// Off air, every button of the time-based operator window that opens a
// window opens it in front, wholly on the screen, or says why not; pressed
// again while its window lies behind the operator window, it brings it back.
TEST_F(WindowScreens, EveryButtonOfTheTimeBasedOperatorWindowAnswers)
{
    Settings.playout.TimeBasedPlayout = 1;
    frmMovieData& op = operatorWindow();
    const auto closeAllBut = [&op] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w != &op && w->isVisible() && w->windowType() != Qt::Popup) w->close();
        QApplication::processEvents();
    };
    closeAllBut(); // a message an earlier test left open
    op.show();
    op.SSTab2->setCurrentIndex(1);
    QApplication::processEvents();
    WindowCheck::settle(op);
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // What the press opened or brought forward: a window in front of the operator's.
    const auto answer = [&](QPushButton& button) -> QWidget* {
        MessageSink::clear();
        clickWhereShown(button);
        QWidget* front = nullptr;
        serveUntil(
            [&] {
                for (QWidget* w : QApplication::topLevelWidgets())
                    if (w != &op && w->isVisible() && w->isWindow() && w->windowType() != Qt::Popup
                        && w->windowType() != Qt::ToolTip
                        && QGuiApplication::topLevelAt(w->frameGeometry().center()) == w->windowHandle())
                        front = w;
                return front != nullptr;
            },
            3000);
        if (front) WindowCheck::settle(*front);
        return front;
    };
    for (const char* name : { "Command20", "Command21", "Command22", "cmdFineTune", "cmdCricketScore", "Command46",
             "Command31", "cmdExportSchedule", "cmdViewAllFormats", "Command16" }) {
        SCOPED_TRACE(name);
        auto* button = op.findChild<QPushButton*>(QString::fromLatin1(name));
        ASSERT_TRUE(button && button->isVisible() && button->isEnabled());
        for (int press = 1; press <= 2; ++press) {
            QWidget* front = answer(*button);
            ASSERT_NE(front, nullptr) << button->text().toStdString() << " (press " << press << ") opened nothing";
            EXPECT_EQ(QGuiApplication::topLevelAt(front->frameGeometry().center()), front->windowHandle())
                << WindowCheck::describe(*front).toStdString() << " opened behind another window";
            EXPECT_TRUE(screen.contains(WindowCheck::shownFrame(*front))) << WindowCheck::describe(*front).toStdString();
            if (frmMsgBox* message = frmMsgBox::existing(); message && front == message) {
                ASSERT_FALSE(MessageSink::shown().isEmpty());
                EXPECT_FALSE(MessageSink::shown().last().trimmed().isEmpty()) << "an empty message";
                // A message stays on top until it is answered.
                message->cmdOK->click();
            }
            // The operator goes back to the operator window: a window opened lies behind it.
            op.raise();
            op.activateWindow();
            serveUntil([&] { return QApplication::activeWindow() == &op; }, 3000);
        }
        closeAllBut();
    }
}

// On one display the operator works while the channel plays: beside the
// output where the screen has room, and in front of it when clicked where it
// has not; either way wholly on the screen.
TEST_F(WindowScreens, TheOperatorWindowWorksBesideTheOutputOnOneDisplay)
{
    ASSERT_EQ(QGuiApplication::screens().size(), 1);
    queue({ { "movie.mp4", 4 } });
    QWidget& menu = open(QStringLiteral("frmMain"));
    WindowCheck::settle(menu);
    const QPoint menuHome = menu.pos();
    frmMovieData& op = operatorWindow();
    op.show();
    frmPlay& play = startPlay();
    QApplication::processEvents();
    WindowCheck::settle(op);
    // The menu follows the operator window once its moves have settled.
    serveUntil([] { return false; }, 600);
    WindowCheck::settle(menu);
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    const QRect output = play.frameGeometry();
    const QRect operatorFrame = WindowCheck::shownFrame(op);
    const QRect menuFrame = WindowCheck::shownFrame(menu);
    EXPECT_TRUE(screen.contains(operatorFrame)) << operatorFrame.x() << "," << operatorFrame.y();
    // Beside a 720x576 output a 1920-wide screen has the room; a 1280-wide one has not.
    if (screen.width() - output.width() >= 860) {
        EXPECT_FALSE(operatorFrame.intersects(output)) << "the operator window lies over the output";
        EXPECT_LT(operatorFrame.width(), op.minimumSizeHint().width()) << "narrowed to the room left";
        const auto* scroll = op.findChild<QWidget*>(QStringLiteral("operatorScroll"));
        ASSERT_NE(scroll, nullptr) << "its controls scroll within it";
        QApplication::processEvents();
        WindowCheck::save(op, QStringLiteral("operator-beside-output"));
    }
    if (menu.isVisible()) {
        EXPECT_TRUE(screen.contains(menuFrame)) << "the menu off the screen";
        EXPECT_FALSE(menuFrame.intersects(output)) << "the menu over the output";
        EXPECT_FALSE(menuFrame.intersects(operatorFrame)) << "the menu over the operator window";
    }
    EXPECT_FALSE(play.windowFlags().testFlag(Qt::WindowStaysOnTopHint)) << "the output hides the operator window";
    stop();
    // Leaving the operator window puts the menu back where it was.
    op.cmdExit->click();
    ASSERT_TRUE(serveUntil([&] { return menu.isVisible() && menu.pos() == menuHome; }, 3000))
        << menu.pos().x() << "," << menu.pos().y() << " against " << menuHome.x() << "," << menuHome.y();
}

// The Ad Builder's middle box pressed first: the message says which box comes
// first and nothing else opens; the left box then opens the picker, and the
// message still open stays on top of it, also when the picker is brought
// forward over it.
TEST_F(WindowScreens, ARefusedPlacementBoxOpensNoPickerAndItsMessageStaysOnTop)
{
    auto& builder = dynamic_cast<frmMakeAds&>(open(frmMakeAds::WindowName));
    const auto press = [](QWidget* box) {
        click(*box, QPointF(5, 5));
        QApplication::processEvents();
    };
    MessageSink::clear();
    press(builder.lblPlacement[1]);
    EXPECT_EQ(MessageSink::shown(), QStringList { "Please select for the First/Leftmost box first" });
    EXPECT_EQ(Forms::find("frmSelectAdPath"), nullptr) << "the picker opens after the refusal";
    press(builder.P1[2]);
    EXPECT_EQ(MessageSink::shown().last(), "Please select for the Second/Middle box first");
    EXPECT_EQ(Forms::find("frmSelectAdPath"), nullptr);
    frmMsgBox* message = frmMsgBox::existing();
    ASSERT_NE(message, nullptr);
    check(*message, "frmMsgBox-placement");

    press(builder.P1[0]);
    QWidget* picker = Forms::find("frmSelectAdPath");
    ASSERT_NE(picker, nullptr);
    const QPoint middle = message->frameGeometry().center();
    const auto messageOnTop = [&] {
        return serveUntil(
            [&] { return QGuiApplication::topLevelAt(middle) == message->windowHandle(); }, 3000);
    };
    EXPECT_TRUE(messageOnTop()) << "the picker opened over the message";
    picker->move(middle - QPoint(picker->width() / 2, picker->height() / 2));
    picker->raise();
    picker->activateWindow();
    EXPECT_TRUE(messageOnTop()) << "the picker brought forward covers the message";
    EXPECT_TRUE(serveUntil([&] { return QApplication::activeWindow() == picker; }, 3000))
        << "the picker lost the focus";
    const QString shot = WindowCheck::save(*picker, "frmSelectAdPath-under-message");
    QGuiApplication::primaryScreen()->grabWindow(0).save(
        QFileInfo(shot).path() + "/screen-message-over-picker.png");
    message->cmdOK->click();
    picker->close();
    builder.close();
}

}
