/*
 * Drives the painter window through its own controls and checks the picture it holds, the files it
 * leaves in the images folder and the messages it shows. A save writes the picture as a .bmp and,
 * when the layer editor is in use, its project as a .raw beside it; choosing a file in the list
 * loads the picture and takes the layers from that project if there is one. Questions do not
 * block: the click only records the question, and the work goes on when the test sends the answer.
 * Expected backgrounds come from the same PainterCanvas routines the tests call themselves, so
 * they check which gradient, size and colours were used.
 */
#include "ads/AdsRegistration.h"
#include "ads/PainterCanvas.h"
#include "ads/PainterRecord.h"
#include "ads/PainterWidgets.h"
#include "ads/frmPainter.h"
#include "common/NewsEdition.h"
#include "common/TempDrives.h"
#include "core/Forms.h"
#include "core/StartUp.h"
#include "platform/MessageSink.h"
#include "platform/SharedHelpers.h"
#include "ui/ControlColor.h"
#include "ui/frmColorPicker.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStackedWidget>
#include <gtest/gtest.h>

namespace {

class PainterWindowTest : public testing::Test {
protected:
    PainterWindowTest()
    {
        StartUp::resetShared();
        useNewsEdition(drives.programDir());
        QDir().mkpath(local(""));
        // Several tests compare the whole list of messages, so it has to start empty.
        MessageSink::clear();
        registerAdsAtStartUp();
    }
    // Runs while the temporary drives still exist, since members are destroyed after this body. No
    // event loop runs here, so windows waiting for a deferred delete go only when those events are
    // sent by hand; otherwise they would live on into the next test.
    ~PainterWindowTest() override
    {
        if (frmColorPicker* picker = frmColorPicker::instance()) delete picker;
        Forms::unloadAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Opens the window by name as the program does. The cast gives null for any other kind of
    // window, and the result is used unchecked.
    frmPainter& open() { return *qobject_cast<frmPainter*>(Forms::show(QStringLiteral("frmPainter"))); }
    QString local(const QString& file) const { return drives.drive('C') + "/Pellior3/images/" + file; }
    bool exists(const QString& file) const { return QFile::exists(local(file)); }

    // Answers Yes to the question the painter asked last, as the yes/no dialog does.
    static void yes(const QString& code)
    {
        // The code ties the answer to its question: "14" is asked before deleting, "15" before
        // clearing and "16" before overwriting. A mismatch leaves this helper only, and the
        // calling test runs on without an answer given.
        ASSERT_EQ(DialogHost::lastYesNo().code, code);
        qint32 answer = 6;
        ReplyRoutes::runYesNo(code, answer);
    }
    // Choosing works through the change of the current row, so a file that is already current is
    // not opened again this way. Tests that need that clear the row first or send real mouse
    // events.
    static void clickFile(frmPainter& w, const QString& name)
    {
        const auto found = w.File1->findItems(name, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << name.toStdString();
        w.File1->setCurrentItem(found.first());
    }
    // Sends a release without a press before it, in the coordinates of Picture1. The list of
    // buttons still held is empty, as it is once the left one is up.
    static void release(frmPainter& w, QPointF at)
    {
        QMouseEvent event(QEvent::MouseButtonRelease, at, w.Picture1->mapToGlobal(at), Qt::LeftButton,
            Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(w.Picture1, &event);
    }
    // Ends at the click. If the .bmp already exists, nothing is written until the test answers
    // question "16".
    static void save(frmPainter& w, const QString& name)
    {
        w.txtSaveFileName->setText(name);
        w.cmdSave->click();
    }
    // A picture of many colours, as a photo would be.
    static QImage photo(int width, int height)
    {
        // Neighbouring pixels differ, so a shifted, scaled or painted-over picture shows up in a
        // comparison. Pixel (10, 10), for example, gets red 70, green 130 and blue 100.
        QImage image(width, height, QImage::Format_RGB32);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                image.setPixel(x, y, qRgb(x * 7 % 256, y * 13 % 256, (x * y) % 256));
        return image;
    }

    TempDrives drives;
};

QImage gradient(QSize size, bool topToBottom, PainterCanvas::Rgb from, PainterCanvas::Rgb to)
{
    QImage image(size, QImage::Format_RGB32);
    if (topToBottom)
        PainterCanvas::DrawTopBottomGradient(image, from, to);
    else
        PainterCanvas::DrawLeftRightGradient(image, from, to);
    return image;
}

}

TEST_F(PainterWindowTest, OpensWithEmptyLayersAndTheRedToYellowGradient)
{
    frmPainter& w = open();
    EXPECT_EQ(w.windowTitle(), "Pellior 3 - Painter");
    EXPECT_TRUE(w.Command3->isEnabled());
    EXPECT_FALSE(w.cmdDelete->isEnabled());
    EXPECT_TRUE(w.editorShown());
    EXPECT_TRUE(w.Option1->isChecked());
    EXPECT_EQ(w.lblBGNO->text(), "1");
    // The list counts from 0 and the label from 1: row 0 shows "1" and row 41 shows "42".
    EXPECT_EQ(w.Combo2->count(), 100);
    EXPECT_EQ(w.CurrentLayer, 1);
    for (int i = 0; i < frmPainter::Layers; ++i) {
        const auto n = size_t(i);
        EXPECT_EQ(w.CaptionText[n]->text(), "");
        EXPECT_EQ(w.FontNm[n]->currentText(), "Arial");
        EXPECT_EQ(w.FontSz[n]->text(), "18");
        EXPECT_EQ(ControlColor::backColor(w.picFontColor[n]), 0);
        // The limits of a layer's position are the size of the picture, here 800 by 75.
        EXPECT_EQ(w.XAxis[n]->maximum(), 800);
        EXPECT_EQ(w.YAxis[n]->maximum(), 75);
    }
    // Checks the top row against a fixed colour, because the comparison below uses the painter's
    // own drawing code and would follow a change in it.
    EXPECT_EQ(w.picture().pixel(400, 0), qRgb(255, 0, 0));
    EXPECT_EQ(w.picture(), gradient({ 800, 75 }, true, { 255, 0, 0 }, { 255, 255, 0 }));
}

// A picture without its project is shown, moved and saved as it is: no
// hidden layer paints over it and no project appears beside it.
TEST_F(PainterWindowTest, APlainPictureReopenedAndSavedStaysUnchanged)
{
    const QImage original = photo(300, 60);
    ASSERT_TRUE(original.save(local("Photo.bmp"), "BMP"));
    ASSERT_TRUE(original.save(local("Snap.jpg"), "JPG"));
    // Taken before the window touches the file, so that the save can be compared byte for byte and
    // not just by its pixels.
    const QByteArray bytes = TempDrives::readFile(local("Photo.bmp"));

    frmPainter& w = open();
    w.CaptionText[0]->setText("Would cover the photo");
    clickFile(w, "Photo.bmp");
    EXPECT_FALSE(w.editorShown());
    EXPECT_EQ(w.txtSaveFileName->text(), "Photo");
    EXPECT_EQ(w.picture(), original.convertToFormat(QImage::Format_RGB32));
    EXPECT_EQ(w.XAxis[0]->maximum(), 300);
    // The point lies well inside the 300 by 60 picture, so a position that stays at 0 shows that
    // clicks move no layer while the editor is hidden.
    release(w, { 10, 10 });
    EXPECT_EQ(w.XAxis[0]->value(), 0);

    save(w, "Photo");
    EXPECT_EQ(DialogHost::lastYesNo().caption, "OverWrite!");
    EXPECT_EQ(DialogHost::lastYesNo().text, "File Photo.bmp Already Exisits... Overwrite?");
    yes("16");
    EXPECT_EQ(TempDrives::readFile(local("Photo.bmp")), bytes);
    EXPECT_FALSE(exists("Photo.raw"));

    clickFile(w, "Snap.jpg");
    // JPG loses detail, so the file as decoded is the reference here and not the image it was made
    // from.
    const QImage jpg(local("Snap.jpg"));
    EXPECT_EQ(w.picture(), jpg.convertToFormat(QImage::Format_RGB32));
    // The save goes to Snap.bmp, which does not exist yet, so no question comes and no answer is
    // needed.
    save(w, "Snap");
    EXPECT_EQ(QImage(local("Snap.bmp")).convertToFormat(QImage::Format_RGB32), w.picture());
    EXPECT_FALSE(exists("Snap.raw"));

    // A project left behind under the saved name (Delete keeps projects)
    // goes, or it would paint over the picture when it is opened again.
    PainterRecord::Project leftOver;
    leftOver.Layers[0].Text = "Old words";
    PainterRecord::write(PainterRecord::pathOf("Old", ".raw"), leftOver);
    save(w, "Old");
    EXPECT_FALSE(exists("Old.raw"));
    // This also needs the list to show the new file straight after the save, since the helper
    // looks it up by name.
    clickFile(w, "Old.bmp");
    EXPECT_FALSE(w.editorShown());
    EXPECT_EQ(w.picture(), jpg.convertToFormat(QImage::Format_RGB32));
    EXPECT_TRUE(MessageSink::shown().isEmpty()) << MessageSink::shown().join(" | ").toStdString();
}

TEST_F(PainterWindowTest, AProjectSavedUnderATrimmedNameOpensAgainAsItWasPainted)
{
    frmPainter& w = open();
    w.Combo1->setCurrentIndex(1); // 540 x 75 (Middle Ad)
    w.Option3->setChecked(true);
    // Pattern 42 by its label, as the list counts from 0. It must come back from the project when
    // the file is opened again.
    w.Combo2->setCurrentIndex(41);
    w.CaptionText[0]->setText("Grand Sale");
    w.FontBl[0]->setChecked(true);
    ControlColor::setBackColor(w.picFontColor[0], 16777215);
    w.FontSz[0]->setText("24");
    // Makes the fourth layer the current one, so the release below puts "Today" at 300, 30 and
    // leaves the others where they are.
    w.OptLine[3]->setChecked(true);
    w.CaptionText[3]->setText("Today");
    release(w, { 300, 30 });
    const QImage painted = w.picture();
    ASSERT_EQ(painted.size(), QSize(540, 75));

    save(w, "  Promo  ");
    ASSERT_TRUE(exists("Promo.bmp"));
    ASSERT_TRUE(exists("Promo.raw"));
    // The text is part of the saved bitmap; the project only keeps it editable.
    EXPECT_EQ(QImage(local("Promo.bmp")).convertToFormat(QImage::Format_RGB32), painted);
    EXPECT_EQ(QFile(local("Promo.raw")).size(), 10 * 1010);

    w.cmdNew->click();
    EXPECT_EQ(DialogHost::lastYesNo().text, "Clear All For New Picture?");
    yes("15");
    EXPECT_EQ(w.CaptionText[3]->text(), "");
    EXPECT_EQ(w.CurrentLayer, 1);
    EXPECT_TRUE(w.Option3->isChecked()); // the background choice stays

    // Moves the choice away from the pattern, so that finding Option3 chosen again must come from
    // the project.
    w.Option1->setChecked(true);
    clickFile(w, "Promo.bmp");
    EXPECT_TRUE(w.editorShown());
    EXPECT_TRUE(w.Option3->isChecked());
    EXPECT_EQ(w.lblBGNO->text(), "42");
    EXPECT_EQ(w.CaptionText[0]->text(), "Grand Sale");
    EXPECT_TRUE(w.FontBl[0]->isChecked());
    EXPECT_EQ(ControlColor::backColor(w.picFontColor[0]), 16777215);
    EXPECT_EQ((std::array { w.XAxis[3]->value(), w.YAxis[3]->value() }), (std::array { 300, 30 }));
    EXPECT_EQ(w.picture(), painted);

    // A click on the file already chosen opens it again, edits and all dropped.
    w.CaptionText[0]->setText("Edited");
    // The row is already current, so only real mouse events can ask for it again. They go to the
    // viewport, the child widget in which a Qt item view takes its mouse input.
    const QPoint at = w.File1->visualItemRect(w.File1->currentItem()).center();
    for (const QEvent::Type type : { QEvent::MouseButtonPress, QEvent::MouseButtonRelease }) {
        QMouseEvent event(type, at, w.File1->viewport()->mapToGlobal(at), Qt::LeftButton,
            type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(w.File1->viewport(), &event);
    }
    EXPECT_EQ(w.CaptionText[0]->text(), "Grand Sale");
    EXPECT_EQ(w.picture(), painted);

    // Delete takes the picture only; its project stays and the area keeps showing it.
    w.cmdDelete->click();
    EXPECT_EQ(DialogHost::lastYesNo().text, "Delete File Promo.bmp?");
    yes("14");
    EXPECT_FALSE(exists("Promo.bmp"));
    EXPECT_TRUE(exists("Promo.raw"));
    EXPECT_FALSE(w.cmdDelete->isEnabled());
    EXPECT_EQ(w.picture(), painted);
}

TEST_F(PainterWindowTest, SaveTakesOnlyABareName)
{
    frmPainter& w = open();
    struct Case {
        const char* name;
        const char* message;
    };
    // Blanks alone count as no name. "C:evil" has no slash but would name a file on a drive, and
    // ".." names the parent folder, so both are refused with the paths.
    for (const Case c : { Case { "   ", "Please Enter the File Name" },
             Case { "..\\..\\Windows\\evil", "Please Enter a File Name without \\ / or :" },
             Case { "sub/evil", "Please Enter a File Name without \\ / or :" },
             Case { "C:evil", "Please Enter a File Name without \\ / or :" },
             Case { "..", "Please Enter a File Name without \\ / or :" } }) {
        MessageSink::clear();
        save(w, c.name);
        EXPECT_EQ(MessageSink::shown(), QStringList { c.message }) << c.name;
    }
    EXPECT_TRUE(QDir(local("")).entryList(QDir::Files).isEmpty());
    EXPECT_TRUE(w.isVisible());
}

// The project is replaced through a temporary file: when that cannot be
// written, the old picture and project stay whole and the save says so.
TEST_F(PainterWindowTest, AFailedSaveKeepsTheOldFilesAndSaysSo)
{
    // A name the folder takes, but no longer name beside it for a temporary file.
    const QString name(251, 'n');
    // 251 characters and ".bmp" make 255, the usual limit for a file name, so anything longer
    // beside it cannot be created.
    TempDrives::writeFile(local(name + ".bmp"), "old picture");
    TempDrives::writeFile(local(name + ".raw"), "old project");

    frmPainter& w = open();
    save(w, name);
    // The old picture exists, so the save first asks; the failure comes only after this answer.
    yes("16");
    EXPECT_EQ(TempDrives::readFile(local(name + ".bmp")), "old picture");
    EXPECT_EQ(TempDrives::readFile(local(name + ".raw")), "old project");
    EXPECT_EQ(MessageSink::shown(), QStringList { "Error when saving the picture SIA 75" });
}

TEST_F(PainterWindowTest, AMouseReleaseMovesTheCurrentLayerWithinItsRange)
{
    frmPainter& w = open();
    w.OptLine[2]->setChecked(true);
    EXPECT_EQ(w.stackLayers->currentWidget(), w.picStack[2]);
    // Halves go to the even neighbour: 100.5 becomes 100 and 20.5 becomes 20, while 41.5 below
    // becomes 42.
    release(w, { 100.5, 20.5 });
    EXPECT_EQ((std::array { w.XAxis[2]->value(), w.YAxis[2]->value() }), (std::array { 100, 20 }));
    // The two directions are judged apart: 901 is beyond the limit of 800 and X keeps its 100, but
    // Y still moves.
    release(w, { 901, 41.5 }); // X beyond the picture stays
    EXPECT_EQ((std::array { w.XAxis[2]->value(), w.YAxis[2]->value() }), (std::array { 100, 42 }));
    EXPECT_EQ((std::array { w.XAxis[0]->value(), w.YAxis[0]->value() }), (std::array { 0, 0 }));
}

// A size choice resizes and limits the layers but paints nothing until the next change.
TEST_F(PainterWindowTest, AStandardSizePaintsAtTheNextChange)
{
    frmPainter& w = open();
    w.Option2->setChecked(true);
    // Left to right, so that a picture merely cut at 540 differs from one painted anew: the cut
    // one stops short of full yellow.
    const QImage wide = w.picture();
    w.Combo1->setCurrentIndex(1);
    EXPECT_EQ(w.Text1->text(), "75");
    EXPECT_EQ(w.Text2->text(), "540");
    EXPECT_EQ(w.XAxis[5]->maximum(), 540);
    EXPECT_EQ(w.YAxis[5]->maximum(), 75);
    EXPECT_EQ(w.picture(), wide.copy(0, 0, 540, 75));

    w.FontSz[0]->setText(""); // an emptied size paints nothing
    EXPECT_EQ(w.picture(), wide.copy(0, 0, 540, 75));
    // Any such change paints again, and the emptied size is first replaced by 12. The layers hold
    // no text, so the result is the bare gradient, now running its full course within 540 pixels.
    w.FontIt[0]->setChecked(true);
    EXPECT_EQ(w.FontSz[0]->text(), "12");
    EXPECT_EQ(w.picture(), gradient({ 540, 75 }, false, { 255, 0, 0 }, { 255, 255, 0 }));

    // A size past the boxes' range, or too big to hold at once, keeps the
    // picture as it is; filling gigabytes would hold the window for a minute.
    for (const auto& [height, width] :
        { std::pair { "0", "540" }, { "75", "40000" }, { "32767", "32767" } }) {
        // The list is emptied so that one message is counted for each size. 40000 is above 32767,
        // the most a signed 16-bit number holds; 32767 by 32767 passes that limit, but at four
        // bytes a pixel needs about 4.3 billion bytes.
        MessageSink::clear();
        w.Text1->setText(height);
        w.Text2->setText(width);
        w.Command2->click();
        EXPECT_EQ(w.picture().size(), QSize(540, 75)) << height << " x " << width;
        EXPECT_EQ(MessageSink::shown().size(), 1);
    }
}

TEST_F(PainterWindowTest, TheColourPickerSetsTheGradientEnds)
{
    frmPainter& w = open();
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), w.Picture3->mapToGlobal(QPointF(5, 5)),
        Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w.Picture3, &press);
    frmColorPicker* picker = frmColorPicker::instance();
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(ColorPickRequest::PickerMode, "CL3");
    // 16711680 is 255 * 65536, so only the third byte is set: blue 255, red and green 0.
    picker->ShowColors(16711680);
    picker->Command1_Click();
    EXPECT_EQ(
        (std::array { w.GradientTo.red, w.GradientTo.green, w.GradientTo.blue }), (std::array { 0, 0, 255 }));
    // The picture is painted anew at once, and the other end of the gradient keeps its red.
    EXPECT_EQ(w.picture(), gradient({ 800, 75 }, true, { 255, 0, 0 }, { 0, 0, 255 }));
}

// Record 1's mode chooses the background; a mode that names none leaves the
// choice as it was, and the layers are read all the same.
TEST_F(PainterWindowTest, OpeningAProjectTakesTheBackgroundModeItNames)
{
    ASSERT_TRUE(photo(200, 40).save(local("Banner.bmp"), "BMP"));
    struct Case {
        qint16 mode;
        const char* chosen; // "1", "2", "3" for Option1 to Option3
        const char* pattern;
    };
    frmPainter& w = open();
    // Modes 1 and 2 name the two gradients, and a pattern is stored as 100 plus its number: 185
    // gives pattern 85. Neither 0 nor 57 names a background, so Option2 and pattern 1, set before
    // the opening, must remain.
    for (const Case c : { Case { 1, "1", "1" }, Case { 2, "2", "1" }, Case { 185, "3", "85" },
             Case { 0, "2", "1" }, Case { 57, "2", "1" } }) {
        PainterRecord::Project project;
        project.BackgroundMode = c.mode;
        project.Layers[4].Text = QStringLiteral("mode %1").arg(c.mode);
        PainterRecord::write("C:\\Pellior3\\images\\Banner.raw", project);
        w.Option2->setChecked(true);
        w.Combo2->setCurrentIndex(0);
        // The same file is opened in each round. Without clearing the row, the click would change
        // nothing and the new project would not be read.
        w.File1->setCurrentRow(-1);
        clickFile(w, "Banner.bmp");
        const QString chosen = w.Option1->isChecked() ? "1" : w.Option2->isChecked() ? "2" : "3";
        EXPECT_EQ(chosen, c.chosen) << c.mode;
        EXPECT_EQ(w.lblBGNO->text(), c.pattern) << c.mode;
        // The text differs from round to round, so it shows that this round's project was read,
        // also where the mode names nothing.
        EXPECT_EQ(w.CaptionText[4]->text(), QStringLiteral("mode %1").arg(c.mode));
        EXPECT_EQ(w.picture().size(), QSize(200, 40));
    }
}

TEST_F(PainterWindowTest, ExitLosesTheWorkAndTheNextOpeningStartsAfresh)
{
    frmPainter& first = open();
    first.CaptionText[0]->setText("Unsaved");
    first.Command3->click();
    // Carries out the delete that the exit left pending. The reference to the first window must
    // not be used after this.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(Forms::find(QStringLiteral("frmPainter")), nullptr);
    EXPECT_EQ(open().CaptionText[0]->text(), "");
    EXPECT_TRUE(QDir(local("")).entryList(QDir::Files).isEmpty());
}
