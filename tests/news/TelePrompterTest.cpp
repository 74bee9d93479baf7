/*
 * Drives the prompter form and the output window it opens, by button clicks and by direct calls to
 * their handlers. Tests open the form first and click Send or Start before mirror() looks the
 * output up. The roll is stepped by calling Timer1_Timer by hand and read back as the top of movie
 * 0, so positions are exact without waiting.
 */
#include "NewsFixture.h"
#include "core/Forms.h"
#include "news/NewsRegistration.h"
#include "news/frmTelePromter.h"
#include "render/FlashMovie.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSlider>
#include <QTimer>

namespace {

class TelePrompterTest : public NewsFixture {
protected:
    TelePrompterTest()
    {
        QDir().mkpath(data("NewsText"));
        registerNewsAtStartUp();
    }
    // Runs before the base fixture's destructor, so the forms go while its members still exist.
    ~TelePrompterTest() override { Forms::unloadAll(); }
    frmTelePromter& open() { return *qobject_cast<frmTelePromter*>(Forms::show(frmTelePromter::WindowName)); }
    frmMirror& mirror() { return *Forms::find<frmMirror>(frmMirror::WindowName); }
};

TEST_F(TelePrompterTest, ScriptsAreReadAsPlainLines)
{
    // The leading empty line goes and the inner one stays. Quotes, commas and the zeros of 007.50
    // must survive, so a line may not be parsed into fields.
    write("NewsText/story.txt", "\r\nGood evening, and welcome\r\n\"Quoted, kept\"\r\n007.50\r\n\r\nEnd\r\n");
    frmTelePromter& t = open();
    ASSERT_EQ(t.File1->count(), 1);
    t.File1->setCurrentRow(0);
    t.File1_Click();
    EXPECT_EQ(t.Text1->toPlainText(), "Good evening, and welcome\n\"Quoted, kept\"\n007.50\n\nEnd");
}

TEST_F(TelePrompterTest, TheMovieRollsByTheSliderAndMovesByHand)
{
    frmTelePromter& t = open();
    t.cmdSend->click();
    frmMirror& m = mirror();
    EXPECT_EQ(m.movieTop(0), frmMirror::MovieTop);
    m.Timer1_Timer();
    EXPECT_EQ(m.movieTop(0), -27480);
    t.cmdUP->click();
    t.cmdUP->click();
    EXPECT_EQ(m.movieTop(0), -27680);
    // A tick adds the slider's value, -27680 + 40 = -27640, while an Up click takes off 100.
    t.Slider1->setValue(40);
    m.Timer1_Timer();
    EXPECT_EQ(m.movieTop(0), -27640);
    t.cmdStop->click();
    m.Timer1_Timer();
    EXPECT_FALSE(m.isVisible());
    t.cmdStart->click();
    // Start goes on from the old place, one step of 40 further, where Send returns to MovieTop.
    EXPECT_EQ(m.movieTop(0), -27600);
    t.cmdSend->click();
    EXPECT_EQ(m.movieTop(0), frmMirror::MovieTop);
}

TEST_F(TelePrompterTest, ArrowKeysMoveTheMovieFromAnyControlAndClosingTakesTheOutputAlong)
{
    frmTelePromter& t = open();
    t.cmdSend->click();
    t.Text1->setFocus();
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    QCoreApplication::sendEvent(t.Text1, &down);
    EXPECT_EQ(mirror().movieTop(0), frmMirror::MovieTop + 100);
    t.close(); // the title bar's close, not Exit
    EXPECT_EQ(Forms::find(frmMirror::WindowName), nullptr);
}

TEST_F(TelePrompterTest, AnOutputScreenTheMachineLacksTakesTheFixedStep)
{
    frmTelePromter& t = open();
    // On a machine with a third screen the fixed x of 2048 need not apply.
    ASSERT_LT(QGuiApplication::screens().size(), 3);
    t.chkOutOption[2]->setChecked(true);
    t.cmdStart->click();
    EXPECT_EQ(mirror().x(), 2048);
    t.chkOutOption[0]->setChecked(true);
    EXPECT_EQ(mirror().geometry(), QGuiApplication::screens().first()->geometry());
}

TEST_F(TelePrompterTest, UpdateHandsTheTextToTheChosenLanguagesMovie)
{
    frmTelePromter& t = open();
    t.Text1->setPlainText("Namaste");
    t.Combo1->setCurrentIndex(2);
    t.Combo1_Click();
    t.cmdSend->click();
    frmMirror& m = mirror();
    EXPECT_EQ(m.shockselect, 2);
    EXPECT_EQ(m.mirrorflash[2]->GetVariable("txttext"), "Namaste");
    // Qt's raise() moves a widget to the end of its parent's children, so the last one is topmost.
    EXPECT_EQ(m.children().last(), m.mirrorflash[2]); // in front of the others
    EXPECT_EQ(t.Text1->font().family(), "GujratiLys 070");
}

}
