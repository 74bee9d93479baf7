/*
 * Exercises small window helpers: screenshots by double click, the wheel hook, icons, the splash,
 * the font list, the unloading notice and window placement. The window tests send made-up events
 * straight to widgets; sendEvent returns only after delivery, so results are checked at once.
 * Several helpers keep state outside the test, such as the shot counter, the wheel hook and the
 * splash object, so tests set or clear what they depend on. The placement tests are plain
 * rectangle arithmetic over tables of cases.
 */
#include "DialogTestSupport.h"
#include "common/TempDrives.h"
#include "core/AppGlobals.h"
#include "platform/WinPath.h"
#include "ui/FontList.h"
#include "ui/MouseWheel.h"
#include "ui/Screenshot.h"
#include "ui/SharedFields.h"
#include "ui/WindowIcon.h"
#include "ui/MenuPlacement.h"
#include "ui/WindowPlacement.h"
#include "ui/frmLoading.h"
#include "ui/frmUnloading.h"
#include "ui/SharedDialogs.h"
#include "core/Forms.h"

#include <QFileInfo>
#include <QFontDatabase>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTableWidget>
#include <QWheelEvent>
#include <gtest/gtest.h>

namespace {

// Sends the double click alone, without the presses and releases a real mouse would add, so each
// call counts once.
void doubleClick(QWidget* widget)
{
    QMouseEvent event(QEvent::MouseButtonDblClick, QPointF(5, 5), widget->mapToGlobal(QPointF(5, 5)),
        Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

// Sends only the press, so whatever reacts to it must not wait for a release.
void click(QWidget* widget)
{
    QMouseEvent event(QEvent::MouseButtonPress, QPointF(5, 5), widget->mapToGlobal(QPointF(5, 5)),
        Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

// A window that counts the wheel events it handles itself.
struct WheelWindow : QWidget {
    int ownWheels = 0;
    void wheelEvent(QWheelEvent* event) override
    {
        ++ownWheels;
        // An accepted wheel event is not passed on to the parent widget.
        event->accept();
    }
};

// The local point (3,4) and the global point (103,204) differ on purpose, so a test can tell which
// of them a handler was given.
void turnWheel(QWidget* widget, int delta, Qt::KeyboardModifiers keys)
{
    QWheelEvent event(QPointF(3, 4), QPointF(103, 204), QPoint(), QPoint(0, delta), Qt::NoButton, keys,
        Qt::NoScrollPhase, false);
    QApplication::sendEvent(widget, &event);
}

}

TEST(Screenshot, SixthDoubleClickAcrossWindowsSavesThatWindow)
{
    TempDrives drives;
    App.EditionDisplayName = "News";
    // The count is shared by all windows and lives outside the test, so it must start from zero
    // here.
    ManualShotCount = 0;
    QWidget categories;
    QWidget mainMenu;
    auto* panel = new QWidget(&mainMenu);
    categories.resize(120, 80);
    mainMenu.resize(200, 100);
    panel->resize(50, 50);
    Screenshot::attach(&categories, "\\QD-categories");
    // Attached to a child panel, yet the picture saved is of the whole window that holds it.
    Screenshot::attach(panel, "\\PV-Main.bmp");
    categories.show();
    mainMenu.show();

    const QString catShot = WinPath::toLocal(Screenshot::shotPath("\\QD-categories"));
    const QString mainShot = WinPath::toLocal(Screenshot::shotPath("\\PV-Main.bmp"));
    EXPECT_EQ(Screenshot::shotPath("\\PV-Main.bmp"), Screenshot::folder() + "News\\PV-Main.bmp");
    // The clicks alternate panel, categories, panel, categories, panel. They add up in one
    // counter, and five are not enough to save anything.
    for (int i = 0; i < 5; ++i)
        doubleClick(i % 2 ? static_cast<QWidget*>(&categories) : panel);
    EXPECT_EQ(ManualShotCount, 5);
    EXPECT_FALSE(QFileInfo::exists(catShot) || QFileInfo::exists(mainShot));

    doubleClick(panel);
    ASSERT_TRUE(QFileInfo::exists(mainShot));
    // The picture measures 200 by 100 like mainMenu, not 50 by 50 like the panel that was clicked.
    EXPECT_EQ(QImage(mainShot).size(), mainMenu.size());
    EXPECT_FALSE(QFileInfo::exists(catShot));
    // The seventh click saves as well: the count goes on past six and is not reset by a shot.
    doubleClick(&categories);
    EXPECT_EQ(QImage(catShot).size(), categories.size());
    EXPECT_EQ(ManualShotCount, 7);
    App.EditionDisplayName.clear();
}

TEST(MouseWheel, HookedWindowHearsTheWheelAndStillHandlesIt)
{
    WheelWindow first;
    WheelWindow second;
    QStringList heard;
    auto recordAs = [&](const QString& who) {
        // "who" is captured by value because the parameter is gone once recordAs returns, while
        // the hook calls this lambda later. "heard" outlives the hook and can be taken by
        // reference.
        return [&heard, who](qint32& keys, qint32& rotation, qint32& x, qint32& y) {
            heard << QString("%1 %2 %3 %4 %5").arg(who).arg(keys).arg(rotation).arg(x).arg(y);
        };
    };
    MouseWheel::HookWheel(&first, recordAs("first"));
    turnWheel(&first, 120, Qt::ControlModifier);
    // Hooking another window unhooks the first: one hook at a time.
    MouseWheel::HookWheel(&second, recordAs("second"));
    // No longer hooked, so nothing is recorded, but the window still handles the turn itself. The
    // same holds for the turn sent after UnhookWheel.
    turnWheel(&first, -120, Qt::NoModifier);
    turnWheel(&second, -240, Qt::ShiftModifier);
    MouseWheel::UnhookWheel();
    turnWheel(&second, 120, Qt::NoModifier);

    // Ctrl arrives as 8 and Shift as 4, the Windows mouse key flags, and the position is the
    // global one.
    EXPECT_EQ(heard, (QStringList { "first 8 120 103 204", "second 4 -240 103 204" }));
    EXPECT_EQ(first.ownWheels, 2);
    EXPECT_EQ(second.ownWheels, 2);
    EXPECT_EQ(MouseWheel::hookedWindow(), nullptr);
}

TEST(MouseWheel, PositionsLeftOfTheScreenPackAsTheWheelMessageDoes)
{
    // A negative x comes back as its unsigned low word, 65536 - 5 = 65531, and y then reads one
    // higher than given, 301 for 300. With x = 10 below, both values return unchanged, even a
    // negative y.
    const MouseWheel::Arguments left = MouseWheel::argumentsFor(0, 120, -5, 300);
    EXPECT_EQ(left.Xpos, 65531);
    EXPECT_EQ(left.Ypos, 301);
    const MouseWheel::Arguments down = MouseWheel::argumentsFor(8, -120, 10, -2);
    EXPECT_EQ(down.MouseKeys, 8);
    EXPECT_EQ(down.Rotation, -120);
    EXPECT_EQ(down.Xpos, 10);
    EXPECT_EQ(down.Ypos, -2);
}

TEST(MouseWheel, AGridThatPassesTheWheelUpNeverScrollsByItself)
{
    WheelWindow window;
    // A hundred rows cannot fit into 150 pixels, so the grid has room to scroll and a scroll bar
    // left at 0 proves something.
    auto* grid = new QTableWidget(100, 2, &window);
    grid->resize(200, 150);
    window.resize(300, 200);
    window.show();
    MouseWheel::PassWheelUp(grid);
    QStringList heard;
    // Not hooked: the turn goes nowhere.
    turnWheel(grid->viewport(), -120, Qt::NoModifier);
    MouseWheel::HookWheel(&window, [&heard](qint32&, qint32& rotation, qint32&, qint32&) {
        heard << QString::number(rotation);
    });
    // Turns over the viewport and over the grid itself take different routes in Qt, so both are
    // tried; each must be reported exactly once.
    turnWheel(grid->viewport(), -120, Qt::NoModifier);
    turnWheel(grid, 240, Qt::NoModifier);
    MouseWheel::UnhookWheel();

    EXPECT_EQ(heard, (QStringList { "-120", "240" }));
    EXPECT_EQ(grid->verticalScrollBar()->value(), 0);
    EXPECT_EQ(window.ownWheels, 0) << "each turn reaches the window's operation once";
}

TEST(WindowIcon, SetsTheWindowAndOptionallyItsTopOwner)
{
    const QIcon icon = IconMain::icon("AAA");
    EXPECT_EQ(icon.availableSizes(), (QList<QSize> { { 48, 48 }, { 32, 32 }, { 16, 16 } }));
    // An unknown name gives a null icon instead of failing.
    EXPECT_TRUE(IconMain::icon("missing").isNull());

    QWidget owner;
    // Qt::Window makes this a window of its own that still has an owner, which is what the last
    // argument of SetIcon reaches.
    QWidget window(&owner, Qt::Window);
    IconMain::SetIcon(&window, "AAA", false);
    EXPECT_FALSE(window.windowIcon().isNull());
    EXPECT_TRUE(owner.windowIcon().availableSizes().isEmpty());
    IconMain::SetIcon(&window, "AAA", true);
    EXPECT_EQ(owner.windowIcon().availableSizes().size(), 3);
}

TEST(Splash, ClickClosesOnlyOnceCanStopIsSet)
{
    frmLoading::Show();
    // A second Show reuses the window already open, hence the count of one.
    frmLoading::Show();
    frmLoading* splash = frmLoading::instance();
    EXPECT_EQ(openCount<frmLoading>(), 1);
    EXPECT_EQ(splash->size(), QSize(303, 387));
    // This expects CanStop to be unset still. The splash object keeps the value between showings,
    // so a test that sets it earlier in the same process would break this step.
    click(splash);
    EXPECT_TRUE(splash->isVisible());
    frmLoading::Unload();
    EXPECT_FALSE(splash->isVisible());

    splash->CanStop = 1;
    frmLoading::Show();
    click(splash);
    EXPECT_FALSE(splash->isVisible());
    // The object and its CanStop outlive the window.
    frmLoading::Show();
    EXPECT_EQ(frmLoading::instance()->CanStop, 1);
    // The label covers part of the splash, so a press on it must close the window just like a
    // press on the splash itself.
    click(splash->Label1);
    EXPECT_FALSE(splash->isVisible());
    EXPECT_FALSE(EmptyVariantForTV().isValid());
    EXPECT_FALSE(EmptyVariantForPIP().isValid());
}

TEST(FontList, OneSlotMoreThanFontsTheLastEmpty)
{
    SharedHelpers::LoadFontList();
    const QStringList families = QFontDatabase::families();
    EXPECT_EQ(FontCount, families.size());
    // ASSERT stops the test on a wrong size, because back() on an empty list below would be
    // undefined.
    ASSERT_EQ(FontNames.size(), families.size() + 1);
    EXPECT_EQ(FontNames.mid(0, families.size()), families);
    EXPECT_EQ(FontNames.back(), "");
}

TEST(Unloading, IsARegisteredTopMostNoticeThatNothingOpens)
{
    installSharedDialogs();
    EXPECT_TRUE(Forms::isRegistered("frmUnloading"));
    // Registering creates no window: find gives null until load builds one, and load does not show
    // it.
    EXPECT_EQ(Forms::find("frmUnloading"), nullptr);
    auto* notice = Forms::load<frmUnloading>("frmUnloading");
    ASSERT_NE(notice, nullptr);
    EXPECT_FALSE(notice->isVisible());
    EXPECT_EQ(notice->size(), QSize(230, 39));
    const Qt::WindowFlags flags = notice->windowFlags();
    EXPECT_TRUE(flags.testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowStaysOnTopHint));
    // Qt's window types share bits, so the type is masked out and compared whole; testing single
    // flags could match another type.
    EXPECT_EQ((flags & Qt::WindowType_Mask), Qt::Tool) << "not in the taskbar";
    EXPECT_EQ(notice->palette().color(QPalette::Window), QColor(Qt::black));
    EXPECT_EQ(notice->Label1->text(), "Unloading...");
    EXPECT_EQ(notice->Label1->pos(), QPoint(8, 8));
    const QFont font = notice->Label1->font();
    EXPECT_EQ(font.family(), "Arial");
    EXPECT_EQ(font.pointSize(), 12);
    EXPECT_TRUE(font.bold() && font.italic());
    Forms::unload("frmUnloading");
    EXPECT_EQ(Forms::find("frmUnloading"), nullptr);
}

// A window partly off its screen moves onto it; one larger than the free
// area shrinks to it, title bar included.
TEST(WindowPlacement, FitsTheFrameIntoTheFreeArea)
{
    const QRect screen(0, 0, 1920, 1050);
    // Margins in the order left, top, right, bottom: the frame adds 2 to the width and 31 to the
    // height, the title bar being most of it.
    const QMargins frame(1, 30, 1, 1);
    struct Case {
        // "outer" includes the frame and "expected" is the content inside it. For the second case,
        // 375 + 751 = 1126 passes the bottom at 1050, so the frame moves up to 299 and the content
        // starts at 299 + 30 = 329, with 751 - 31 = 720 of height. Too tall a frame is cut to
        // 1050, leaving 1019.
        QRect outer, expected;
    } cases[] = {
        { { 100, 100, 402, 331 }, { 101, 130, 400, 300 } }, // on the screen already
        { { 600, 375, 1026, 751 }, { 601, 329, 1024, 720 } }, // below the screen's bottom
        { { 0, 683, 1026, 767 }, { 1, 313, 1024, 736 } },
        { { 0, 482, 1026, 1200 }, { 1, 30, 1024, 1019 } }, // taller than the screen
        { { -50, -10, 2000, 200 }, { 1, 30, 1918, 169 } },
        { { 1920, 0, 402, 331 }, { 1519, 30, 400, 300 } }, // right of the screen
    };
    for (const Case& c : cases)
        EXPECT_EQ(WindowPlacement::fitted(c.outer, frame, screen), c.expected) << c.outer.x() << "," << c.outer.y();
}

// Beside the output on one display the operator window takes the room right
// of it (else below it), narrowed to it but not under its narrowest, and
// leaves room for the main menu where the room holds both.
TEST(WindowPlacement, BesideTheOutputInTheRoomLeft)
{
    const QSize narrowest(860, 480);
    const QSize menu(338, 590);
    const QRect window(0, 0, 1280, 750);
    // Right of a 720 wide output 1200 remain. Keeping 338 for the menu leaves 862, just over the
    // narrowest 860. Beside a 1024 wide output only 896 - 338 = 558 would be left, so the menu's
    // room is kept below instead: 1080 - 590 = 490 high, still above 480.
    struct Case {
        const char* what;
        QRect area, output;
        QSize keepRoomFor;
        // An empty rectangle means no place was found. On 1280x720 the room beside the output is
        // 560 wide and the room below it 144 high, both under the narrowest size.
        QRect expected;
    } cases[] = {
        { "1920x1080, 720x576 output", { 0, 0, 1920, 1080 }, { 0, 0, 720, 576 }, {}, { 720, 0, 1200, 750 } },
        { "the same with the menu at its right", { 0, 0, 1920, 1080 }, { 0, 0, 720, 576 }, menu, { 720, 0, 862, 750 } },
        { "1024x768 output: the menu below", { 0, 0, 1920, 1080 }, { 0, 0, 1024, 768 }, menu, { 1024, 0, 896, 490 } },
        { "1280x720: no room beside", { 0, 0, 1280, 720 }, { 0, 0, 720, 576 }, menu, {} },
        { "a wide output: the room below", { 0, 0, 1920, 1080 }, { 0, 0, 1920, 400 }, {}, { 0, 400, 1280, 680 } },
    };
    for (const Case& c : cases)
        EXPECT_EQ(WindowPlacement::besidePlace(window, c.area, c.output, narrowest, c.keepRoomFor), c.expected) << c.what;
}

// The main menu goes clear of the operator window and of the output, nearest
// its place, and nowhere when no room is clear of both.
TEST(MenuPlacement, FindsAPlaceClearOfTheOperatorWindowAndTheOutput)
{
    const QSize menu(448, 595);
    const QRect output(0, 0, 720, 576);
    // In the first case the operator window ends at 720 + 752 = 1472, and 1472 + 448 = 1920 fits
    // exactly. In the second, the menu under the output would end at 576 + 595 = 1171, past 1080.
    struct Case {
        const char* screen;
        QRect area, operatorFrame;
        QPoint from;
        // Empty when no place is clear. On 2560x1440 the menu keeps its x of 736 and drops to 745,
        // right under the operator window, which moves it less than going to that window's right
        // at 1920.
        QRect expected;
    } cases[] = {
        // Beside the output on a large screen, the operator window leaving room at its right.
        { "1920x1080", { 0, 0, 1920, 1080 }, { 720, 0, 752, 745 }, { 736, 242 }, { 1472, 242, 448, 595 } },
        // The operator window taking the whole room beside the output: under the output is too low.
        { "1920x1080, no room", { 0, 0, 1920, 1080 }, { 720, 0, 1200, 745 }, { 736, 242 }, {} },
        // Clear of everything when the screen has the room: nothing covered, nearest its place.
        { "2560x1440", { 0, 0, 2560, 1440 }, { 720, 0, 1200, 745 }, { 736, 242 }, { 736, 745, 448, 595 } },
        // A small screen: no room clear of the operator window.
        { "1280x720", { 0, 0, 1280, 720 }, { 120, 0, 1160, 720 }, { 416, 62 }, {} },
    };
    for (const Case& c : cases)
        EXPECT_EQ(MenuPlacement::clearPlace(menu, c.area, c.operatorFrame, output, c.from), c.expected) << c.screen;
}
