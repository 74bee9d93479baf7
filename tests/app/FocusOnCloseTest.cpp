// A window closed while one of its text boxes has the focus: the box loses
// the focus as the window is taken down, and nothing of the window runs then.
#include "ProgramFixture.h"

#include "core/Forms.h"
#include "playlist/frmMovieData.h"
#include "support/WindowCheck.h"

#include <QApplication>
#include <QLineEdit>
#include <QTabWidget>

namespace {

// Adds nothing to ProgramFixture; it gives these tests a suite name of their own.
class FocusOnClose : public ProgramFixture { };

TEST_F(FocusOnClose, WindowsCloseWithTheFocusInABox)
{
    for (const char* name : { "frmWeather", "frmTBPLSelect" }) {
        SCOPED_TRACE(name);
        const QString window = QString::fromLatin1(name);
        QWidget* w = Forms::show(window);
        ASSERT_NE(w, nullptr);
        w->activateWindow();
        // Lets the show and the activation take effect before a box is picked by visibility and
        // given the focus.
        QApplication::processEvents();
        QLineEdit* box = nullptr;
        // Takes the first box that is both visible and enabled, since a hidden or disabled one
        // cannot hold the focus.
        for (QLineEdit* edit : w->findChildren<QLineEdit*>())
            if (!box && edit->isVisible() && edit->isEnabled()) box = edit;
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(WindowCheck::typing(*box, QStringLiteral("7")), QStringList());
        // Without the focus in the box, the unload below would pass without a focus loss ever
        // happening.
        ASSERT_TRUE(box->hasFocus());
        Forms::unload(window);
        QApplication::processEvents();
        EXPECT_EQ(Forms::find(window), nullptr);
    }
}

TEST_F(FocusOnClose, OperatorWindowClosesWithTheFocusInTheStartTime)
{
    frmMovieData& window = operatorWindow();
    window.show();
    window.activateWindow();
    // A box on a tab page that is not showing cannot take the focus, so the page is turned before
    // typing.
    window.SSTab2->setCurrentIndex(1);
    QApplication::processEvents();
    EXPECT_EQ(WindowCheck::typing(*window.txtStartTime, QStringLiteral("1")), QStringList());
    ASSERT_TRUE(window.txtStartTime->hasFocus());
    Forms::unload(QStringLiteral("frmMovieData"));
    QApplication::processEvents();
    EXPECT_EQ(Forms::find(QStringLiteral("frmMovieData")), nullptr);
}

}
