// The teleprompter as the operator opens it from the operator window: Exit,
// and Esc from whichever control has the focus, take down the control window
// and the prompter's output with it.
#include "ProgramFixture.h"
#include "core/Forms.h"
#include "news/frmTelePromter.h"
#include "playlist/frmMovieData.h"
#include "support/WindowCheck.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QKeyEvent>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>

namespace {

// Each pass drives the real windows: openAndUpdate() clicks its way from the operator window to a
// visible output, the test closes the teleprompter by one route, and gone() checks that Forms
// finds neither window any more. A pass must end with both closed, because the next one looks the
// teleprompter up by name and has to get a fresh one.
class TelePrompterWindow : public ProgramFixture {
protected:
    TelePrompterWindow() { write("NewsText/Evening.txt", "Good evening\r\nThe bridge is closed\r\n"); }

    // Opened, a script chosen and sent to the prompter's output, which shows.
    frmTelePromter& openAndUpdate()
    {
        frmMovieData& window = operatorWindow();
        // click() does nothing on a disabled button, so the button is enabled first.
        window.Command2->setEnabled(true);
        window.Command2->click();
        auto* prompter = Forms::find<frmTelePromter>(frmTelePromter::WindowName);
        // Thrown because ASSERT_ macros cannot be used in a function that returns a value.
        if (!prompter) throw std::runtime_error("the teleprompter did not open");
        prompter->File1->setCurrentRow(0);
        // Selecting a row in code sends no click, so the handler is called directly.
        prompter->File1_Click();
        prompter->cmdSend->click();
        QApplication::processEvents();
        EXPECT_TRUE(prompter->isVisible());
        EXPECT_TRUE(output() && output()->isVisible()) << "Update does not show the output";
        return *prompter;
    }
    static QWidget* output() { return Forms::find<QWidget>(frmMirror::WindowName); }
    static bool gone()
    {
        QApplication::processEvents();
        // processEvents() can leave deleteLater() requests waiting, and a window closed but not
        // yet deleted could still be found.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return !Forms::find<QWidget>(frmTelePromter::WindowName) && !output();
    }
};

TEST_F(TelePrompterWindow, ExitAndEscCloseItAndItsOutput)
{
    frmTelePromter& prompter = openAndUpdate();
    // The file's CRLF pairs read back as single line feeds, and the last one adds no empty line.
    EXPECT_EQ(prompter.Text1->toPlainText(), "Good evening\nThe bridge is closed");
    WindowCheck::save(prompter, "frmTelePromter-script");
    prompter.cmdCancel->click();
    EXPECT_TRUE(gone()) << "Exit leaves the teleprompter open";

    // Functions rather than pointers, since each pass opens a new window and a stored control
    // would belong to one already gone.
    const QList<std::pair<const char*, QWidget* (*)(frmTelePromter&)>> focused {
        { "script", [](frmTelePromter& t) -> QWidget* { return t.Text1; } },
        { "file list", [](frmTelePromter& t) -> QWidget* { return t.File1; } },
        { "language", [](frmTelePromter& t) -> QWidget* { return t.Combo1; } },
        { "speed", [](frmTelePromter& t) -> QWidget* { return t.Slider1; } },
        { "Start", [](frmTelePromter& t) -> QWidget* { return t.cmdStart; } },
        { "window", [](frmTelePromter& t) -> QWidget* { return &t; } },
    };
    for (const auto& [name, control] : focused) {
        SCOPED_TRACE(name);
        QWidget* target = control(openAndUpdate());
        target->setFocus();
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(target, &esc);
        EXPECT_TRUE(gone()) << "Esc leaves the teleprompter open";
    }

    // Opened again after Esc: the script box and the output work as at first.
    frmTelePromter& again = openAndUpdate();
    EXPECT_EQ(WindowCheck::typing(*again.Text1, "!"), QStringList {});
    again.cmdStop->click();
    // Stop hides the output but keeps the window, so output() is still not null here.
    EXPECT_FALSE(output()->isVisible());
    again.cmdCancel->click();
    EXPECT_TRUE(gone());
}

}
