/*
 * Checks that each way of opening a tool from the operator window brings up the right window, once
 * and in the right mode. A table pairs every opener with the window's registered name, the action
 * that opens it and a check of its contents. One loop goes through each case twice while an event
 * filter collects the windows that get shown. All cases share one operator window and one grid
 * row, so the loop restores the selection and the buttons before each case.
 */
#include "OperatorToolsFixture.h"
#include "tools/frmMark.h"
#include "tools/frmTag_editor.h"
#include "tools/frmVideoInstructions.h"

#include <QAction>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {
// Counts the windows that appear: each opener must bring up exactly one.
class ShownWindows : public QObject {
public:
    // A filter on the application sees the events of all its objects, so a window is noticed
    // without being known beforehand.
    ShownWindows() { qApp->installEventFilter(this); }
    ~ShownWindows() override { qApp->removeEventFilter(this); }
    QList<QWidget*> shown;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* widget = qobject_cast<QWidget*>(watched);
        // Child widgets get Show events too; isWindow keeps just the top-level ones. Returning
        // false afterwards lets the event go on to its receiver.
        if (event->type() == QEvent::Show && widget && widget->isWindow()) shown << widget;
        return false;
    }
};
}

class OpenersTest : public OperatorToolsFixture { };

TEST_F(OpenersTest, EachOperatorOpenerOpensItsToolsWindowOnceInTheAskedMode)
{
    frmMovieData& w = window();
    addRow({ "", "Alpha.mpg", "60", "1" });
    // The three cells agree with each other: 50 - 5 = 45 seconds.
    w.setCell(1, PlaylistGrid::From, "00:00:05");
    w.setCell(1, PlaylistGrid::To, "00:00:50");
    w.setCell(1, PlaylistGrid::Duration, "45");
    // Sends the key straight to the grid, so the window does not need the keyboard focus.
    auto key = [&](Qt::Key code, const char* text) {
        QKeyEvent event(QEvent::KeyPress, code, Qt::NoModifier, QString::fromLatin1(text));
        QCoreApplication::sendEvent(w.FlexG, &event);
    };
    // An assertion inside check leaves only that check, not the loop around it. The open actions
    // hold references to w and key, so they must not outlive this test.
    struct Case {
        const char* opener;
        const char* window;
        std::function<void()> open;
        std::function<void(QWidget*)> check;
    };
    const Case cases[] = {
        { "key M", "frmMark", [&] { key(Qt::Key_M, "m"); },
            [](QWidget* shown) {
                auto* mark = qobject_cast<frmMark*>(shown);
                ASSERT_NE(mark, nullptr);
                EXPECT_EQ(mark->lblMarkIn->text(), "00:00:05");
                EXPECT_EQ(mark->LblMarkOut->text(), "00:00:50");
                EXPECT_FALSE(mark->cmdOK->isHidden());
                EXPECT_TRUE(mark->cmdAdd->isHidden());
                EXPECT_FALSE(Session.EntryMarks.fromGrid); // the request is taken
            } },
        { "Mark In/Out", "frmMark", [&] { w.cmdMIMO->click(); },
            [](QWidget* shown) {
                auto* mark = qobject_cast<frmMark*>(shown);
                ASSERT_NE(mark, nullptr);
                EXPECT_TRUE(mark->cmdOK->isHidden());
                EXPECT_FALSE(mark->cmdAdd->isHidden());
            } },
        { "key Q", "frmTag_editor", [&] { key(Qt::Key_Q, "q"); },
            [](QWidget* shown) {
                auto* tags = qobject_cast<frmTag_editor*>(shown);
                ASSERT_NE(tags, nullptr);
                EXPECT_EQ(tags->Text8->text(), "C:\\Media\\Movies\\Alpha.mpg");
            } },
        { "Instruction", "frmVideoInstructions",
            [&] {
                w.LabelFrom->setText("1");
                w.LabelTo->setText("1");
                w.mnuInstruction->trigger();
            },
            [](QWidget* shown) {
                auto* instructions = qobject_cast<frmVideoInstructions*>(shown);
                ASSERT_NE(instructions, nullptr);
                EXPECT_EQ(instructions->lblIniFilename->text(), "C:\\Media\\Movies\\Alpha.mpg.ini");
                EXPECT_EQ(instructions->HOTRECORD, 1);
            } },
        { "Random", "frmRandomList", [&] { w.cmdRandomFillers->click(); }, [](QWidget*) {} },
        { "Movie Wiz", "frmAMovieWiz", [&] { w.Command21->click(); }, [](QWidget*) {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.opener);
        // The model counts rows from 0, so this is grid row 1. It is selected anew for each case
        // because the key openers act on the current row.
        w.FlexG->setCurrentIndex(w.FlexGModel->index(0, PlaylistGrid::File));
        for (QPushButton* b : { w.cmdMIMO, w.cmdRandomFillers, w.Command21 })
            b->setEnabled(true); // as a library pick or a running session leaves them
        // Opened twice: a window already open is loaded anew or raised, never doubled.
        for (int round = 0; round < 2; ++round) {
            // Lives for one round, so each round starts with an empty list.
            ShownWindows windows;
            c.open();
            if (round == 0) {
                // Nothing is open in the first round, so exactly one window must appear. In the
                // second, raising an open window may cause no Show event, which is why none or one
                // is accepted below.
                ASSERT_EQ(windows.shown.size(), 1);
            }
            QWidget* loaded = Forms::find(QString::fromLatin1(c.window));
            ASSERT_NE(loaded, nullptr);
            EXPECT_TRUE(loaded->isVisible());
            EXPECT_LE(windows.shown.size(), 1);
            if (!windows.shown.isEmpty()) {
                EXPECT_EQ(windows.shown[0], loaded);
            }
            // Runs in both rounds, so opening again must leave the window in the same mode.
            c.check(loaded);
        }
        // Closes the tool so that the next case starts without it. The first two cases both use
        // frmMark, and one left open would spoil the count and the mode.
        Forms::unload(QString::fromLatin1(c.window));
    }
}
