// The builder's strip preview: the graphics of the list shown together, then
// the running text (or the JPG strip) in the text band at its start, where
// the operator finds the text's end point.
#include "AdRequests.h"
#include "AdTextBand.h"
#include "core/AppGlobals.h"
#include "core/Forms.h"
#include "frmMakeAds.h"
#include "frmMakeAdsControls.h"
#include "overlays/ScrollAdFiles.h"
#include "render/AnimatedGif.h"
#include "platform/ErrorTrap.h"
#include "platform/Log.h"
#include "platform/PictureFile.h"
#include "render/FlashMovie.h"
#include "render/RichText.h"
#include "platform/RuntimeError.h"
#include "platform/SharedHelpers.h"
#include "platform/VbValue.h"
#include "platform/WinPath.h"
#include "playlist/SessionState.h"
#include "ui/ControlColor.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFrame>
#include <QLabel>
#include <QPointer>
#include <QTimer>

namespace {

void setTop(QWidget* w, int top) { w->move(w->x(), top); }

// Lets the GIF or Flash control start before the next graphic loads.
void yieldToEvents() { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); }

QPixmap pictureAt(const QString& path)
{
    return QPixmap::fromImage(PictureFile::read(WinPath::toLocal(path), path, logAds()));
}

}

// Runs the preview from top to bottom: the boxes get their place and size, last time's pictures
// are hidden, and grid row 1 is shown. ShowCurrentGraphic then hands on to Timer1_Timer, which
// steps through the later rows and finally calls StartTextRoll.
void frmMakeAds::cmdPreview_Click()
{
    const int graphicTop = int(Vb::Val(Label6->text()));
    const int graphicHeight = int(Vb::Val(labelHeight->text()));
    for (size_t i = 0; i < xpic4.size(); ++i) {
        setTop(xpic4[i], graphicTop);
        setTop(AniGIF1[i], graphicTop);
        // Only the height follows the label. A negative value is held at 0 and the width stays as
        // it was.
        xpic4[i]->resize(xpic4[i]->width(), std::max(0, graphicHeight));
    }
    // FlashShown still tells about the graphic shown last, because ShowCurrentGraphic clears it
    // only after this. With overlap ticked the movie keeps its height here, since its own size is
    // applied when it loads.
    if (FlashShown) {
        setTop(ShockwaveFlash1, graphicTop);
        if (!chkOverlap->isChecked())
            ShockwaveFlash1->resize(ShockwaveFlash1->width(), std::max(0, graphicHeight));
    }
    for (QWidget* box : std::initializer_list<QWidget*> { xpic4[0], xpic4[1], xpic4[2], AniGIF1[0],
             AniGIF1[1], AniGIF1[2], ShockwaveFlash1, RTXContainer, picJPG, picPng })
        box->hide();
    // A graphic of the first row that cannot be shown ends the preview there.
    ErrorTrap::ignore(QStringLiteral("PREVIEW"), [this] {
        MSFlexGrid1->setRow(1);
        ShowCurrentGraphic();
    });
}

// Shows the grid's current row and then asks for the next one. A failed JPG or BMP is skipped,
// while an error from another kind leaves this method: on row 1 it ends the preview, and on later
// rows Timer1_Timer takes it as the end of the list and starts the text.
void frmMakeAds::ShowCurrentGraphic()
{
    FlashShown = false;
    // An ad without graphics goes straight to the text.
    if (MSFlexGrid1->graphicRows() < 1) {
        Timer1->stop();
        StartTextRoll();
        CrwBox2003->show();
        return;
    }
    const int row = MSFlexGrid1->Row();
    const int box = int(Vb::Val(MSFlexGrid1->TextMatrix(row, AdGraphicsGrid::Position)));
    const QString file = MSFlexGrid1->TextMatrix(row, AdGraphicsGrid::File);
    // The kind is just the last three letters in capitals: "logo.gif" gives GIF, but "logo.jpeg"
    // gives PEG, which matches no branch, so that row shows nothing and the walk goes on.
    const QString kind = file.right(3).toUpper();
    LastGraphicType = kind;
    // A damaged file may name a box that does not exist.
    auto inBox = [box]() {
        if (box < 0 || box > 2) raiseError(Err::SubscriptOutOfRange);
        return size_t(box);
    };
    // Events run while a GIF or movie starts, and the window may be destroyed in them. This
    // pointer then turns null, which is tested before any member is used again.
    QPointer<frmMakeAds> self(this);
    if (kind == u"JPG" || kind == u"BMP") {
        ErrorTrap::ignore(QStringLiteral("PREVIEW"), [&] {
            QLabel* picture = xpic4[inBox()];
            picture->show();
            ControlColor::setBackColor(picture, 0);
            picture->setPixmap(pictureAt(imagesPath(file)));
        });
    } else if (kind == u"GIF") {
        AnimatedGif* gif = AniGIF1[inBox()];
        gif->LoadFile(WinPath::toLocal(imagesPath(file)));
        gif->show();
        gif->Play();
        yieldToEvents();
    } else if (kind == u"SWF") {
        ShockwaveFlash1->setMovie(WinPath::toLocal(imagesPath(file)));
        ScrollAdFiles::get().ApplyTemplateText(file, *ShockwaveFlash1);
        if (chkOverlap->isChecked()) {
            const int width = int(ShockwaveFlash1->TGetPropertyNum(QStringLiteral("/"), 8));
            const int height = int(ShockwaveFlash1->TGetPropertyNum(QStringLiteral("/"), 9));
            // A movie that reports no usable size leaves the control as large as it was.
            if (width > 0 && height > 0) ShockwaveFlash1->resize(width, height);
        } else {
            ShockwaveFlash1->resize(int(Vb::Val(lblScWidth->text())), ShockwaveFlash1->height());
        }
        RTXContainer->show();
        ShockwaveFlash1->show();
        ShockwaveFlash1->Play();
        // Set before the events run, because the window's members may be gone afterwards.
        FlashShown = true;
        yieldToEvents();
    } else if (kind == u"PNG" || kind == u"TGA") {
        ShowPNG(file);
        picPng->show();
    }
    if (!self) return;
    // A Flash movie fills the strip: the rows after it and the text wait.
    if (FlashShown) {
        CrwBox2003->show();
        return;
    }
    Timer1_Timer();
}

void frmMakeAds::Timer1_Timer()
{
    // Each row's step asks for the next row; the outermost step walks them in
    // a loop, so a damaged ad of thousands of rows cannot exhaust the stack.
    if (m_graphicChainRunning) {
        m_graphicChainNext = true;
        return;
    }
    // Clears the running flag on every way out, exceptions included; left set, it would make later
    // calls return at once. The guarded pointer keeps the destructor from writing into a window
    // that is already destroyed.
    struct Walking {
        QPointer<frmMakeAds> window;
        explicit Walking(frmMakeAds* w)
            : window(w)
        {
            w->m_graphicChainRunning = true;
        }
        ~Walking()
        {
            if (window) window->m_graphicChainRunning = false;
        }
    } walking(this);
    do {
        m_graphicChainNext = false;
        try {
            const int next = MSFlexGrid1->Row() + 1;
            // Running past the last row is raised as an error so that it shares the ending below
            // with a graphic that fails. With Rows() at 4, row 3 is the last one shown.
            if (next >= MSFlexGrid1->Rows()) raiseError(Err::InvalidProperty);
            MSFlexGrid1->setRow(next);
            ShowCurrentGraphic();
        } catch (const RuntimeError&) {
            if (!walking.window) return;
            StartTextRoll();
            Timer1->stop();
            CrwBox2003->show();
            return;
        }
        if (!walking.window) return; // closed while a graphic started
    } while (m_graphicChainNext);
}

void frmMakeAds::StartTextRoll()
{
    if (chkUseJPGSCROLL->isChecked())
        JpgScroll();
    else
        RTXScroll();
}

// Fills the strip's text box from the ad's saved text file if there is one, otherwise from the
// editor. In Unicode mode the editor's plain text then takes its place, so the test for empty text
// must come after that step.
void frmMakeAds::RTXScroll()
{
    RichTextBox2->resize(AdTextBand::TextWidth, RichTextBox2->height());
    const QString saved = adsPath(AdRequests::get().AdTextFileName);
    if (!AdRequests::get().AdTextFileName.isEmpty() && WinPath::fileExists(saved))
        RichTextBox2->setTextRTF(RichText::readFile(saved));
    else
        RichTextBox2->setTextRTF(RichTextBox1->TextRTF());
    if (useUtf()) takePlainText(RichTextBox2, RichTextBox1->toPlainText());
    if (!RichTextBox2->toPlainText().isEmpty()) {
        showBand(true);
        ControlColor::setBackColor(CrwBox2003, RichTextBox2->BackColor());
        RTXContainer->move(0, RTXContainer->y());
        RichTextBox2->move(0, RichTextBox2->y());
    } else {
        showBand(false);
    }
    ResetTextScroll();
}

void frmMakeAds::showBand(bool shown)
{
    RTXContainer->setVisible(shown);
    // Raised because the graphics may have been put over the same area.
    if (shown) RTXContainer->raise();
}

// Without a chosen strip file the operator gets a message and the selection form, and the preview
// goes no further.
void frmMakeAds::JpgScroll()
{
    if (jpgStripFile().isEmpty()) {
        SharedHelpers::ShowMessage(QStringLiteral("Please select the JPF File for scrolling..."));
        Forms::show(QStringLiteral("frmSelectJPGSCROLL"), QStringLiteral("Select JPG Scroll"));
        return;
    }
    const QString path = adsPath(jpgStripFile());
    const bool exists = WinPath::fileExists(path);
    if (exists) {
        const QPixmap strip(WinPath::toLocal(path));
        picJPG->setPixmap(strip);
        // The width is the picture's own, so the whole strip can pass by; the height is that of
        // the text band.
        picJPG->resize(strip.width(), int(Vb::Val(lblTextBoxHeight->text())));
    } else {
        // Drops the picture of an earlier strip, so that it cannot come back when the box is
        // shown.
        picJPG->clear();
    }
    picJPG->setVisible(exists);
    if (exists) picJPG->raise();
    ResetJpgScroll();
}

void frmMakeAds::ResetTextScroll() { RichTextBox2->move(0, RichTextBox2->y()); }

void frmMakeAds::ResetJpgScroll() { picJPG->move(0, picJPG->y()); }

// StartTextRoll may load the saved text file, so the editor's text is put in again afterwards and
// the operator sees edits not yet saved. With a strip file chosen this second step is left out.
void frmMakeAds::cmdPlayScroll_Click()
{
    StartTextRoll();
    if (!jpgStripFile().isEmpty()) {
        ResetJpgScroll();
        return;
    }
    RichTextBox2->setTextRTF(RichTextBox1->TextRTF());
    yieldToEvents();
    if (useUtf()) takePlainText(RichTextBox2, RichTextBox1->toPlainText());
    showBand(true);
    RichTextBox2->repaint();
    ResetTextScroll();
}

// Refreshes the text or the strip without going through StartTextRoll. The choice depends on
// whether a strip file is named, not on the check box.
void frmMakeAds::Command5_Click()
{
    if (jpgStripFile().isEmpty()) {
        RichTextBox2->setTextRTF(RichTextBox1->TextRTF());
        yieldToEvents();
        RichTextBox2->repaint();
        if (useUtf()) {
            takePlainText(RichTextBox2, RichTextBox1->toPlainText());
            Slider1_Scroll();
        }
        picJPG->hide();
        RichTextBox2->show();
        return;
    }
    picJPG->setPixmap(pictureAt(adsPath(jpgStripFile())));
    RichTextBox2->hide();
    picJPG->move(0, 0);
    picJPG->show();
    picJPG->raise();
}

// The end point is the text box's x at this moment: a box moved 1200 pixels to the left stores
// -1200. It must be read before cmdPlayScroll_Click, which moves the box back to 0.
void frmMakeAds::cmdSetEndPoint_Click()
{
    lblEndPoint->setText(QString::number(RichTextBox2->x()));
    tmrCheckEndPoint_Timer();
    if (Session.OutputWindowActive != -1) cmdPlayScroll_Click();
}

void frmMakeAds::cmdClearEndPoint_Click()
{
    // Zero stands for "not set": Command4_Click refuses to save a text ad while it is there.
    lblEndPoint->setText(QStringLiteral("0"));
    cmdPlayScroll_Click();
}

// The preview does not roll the text by itself, so there is nothing to stop.
void frmMakeAds::cmdStopScroll_Click() { }
