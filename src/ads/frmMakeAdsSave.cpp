// The builder's Save, the default layout and pictures put into the text.
#include "AdLayoutString.h"
#include "AdRequests.h"
#include "StripAdFile.h"
#include "core/AppGlobals.h"
#include "core/SettingsFile.h"
#include "frmMakeAds.h"
#include "frmMakeAdsControls.h"
#include "platform/ErrorTrap.h"
#include "platform/ProfileFile.h"
#include "render/RichText.h"
#include "render/RichTextBox.h"
#include "platform/RuntimeError.h"
#include "platform/SafeFileName.h"
#include "platform/SharedHelpers.h"
#include "platform/TextFile.h"
#include "platform/VbValue.h"
#include "platform/WinPath.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QTextCursor>

namespace {

// Halves go to the even neighbour before the value becomes a 16-bit number: "2.5" gives 2 and
// "3.5" gives 4.
qint16 integerOf(const QLabel* label) { return Vb::toInteger(Vb::roundHalfEven(Vb::Val(label->text()))); }

void showValue(QLabel* label, const QString& text)
{
    // An unchanged label is left alone, which spares a needless update.
    if (label->text() != text) label->setText(text);
}

}

// Checks the ad before any file is written. It needs a graphic or some text, a strip file if the
// JPG strip is ticked, and otherwise an end point other than 0.
void frmMakeAds::Command4_Click()
{
    const QString text = RichTextBox1->toPlainText();
    if (text.isEmpty() && MSFlexGrid1->graphicRows() < 1) {
        SharedHelpers::ShowMessage(
            QStringLiteral("Ad is not Saved.... Please include at least one Graphic file or some text"));
        return;
    }
    if (chkUseJPGSCROLL->isChecked() && jpgStripFile().isEmpty()) {
        SharedHelpers::ShowMessage(QStringLiteral("JPG Scroll file not selected!"));
        return;
    }
    // "None" is the placeholder for an ad without text. It gets end point 1 because the test for 0
    // below would otherwise refuse an ad made of graphics alone.
    if (text == u"None") lblEndPoint->setText(QStringLiteral("1"));
    if (text.isEmpty()) {
        RichTextBox1->setPlainText(QStringLiteral("None"));
        lblEndPoint->setText(QStringLiteral("1"));
    }
    if (Vb::Val(lblEndPoint->text()) == 0 && !RichTextBox1->toPlainText().isEmpty()
        && !chkUseJPGSCROLL->isChecked()) {
        SharedHelpers::ShowMessage(
            QStringLiteral("Ad is not Saved....\r\n Please set the Endpoint of the scroll\r\n"
                           "Click the 'Set' button when the scroll moves out of the screen "
                           "on the LEFT side..."));
        // Puts the text back at its start, so that the operator can find the end point and save
        // again.
        cmdClearEndPoint_Click();
        return;
    }
    // Each file is replaced whole or not at all; the first that fails ends
    // the save with its message.
    ErrorTrap::show(QStringLiteral("Error when Saving the Ad SAD"), [this] { saveAdFiles(); });
}

// Writes the ad record first, then the Unicode text if that mode is on, then the rich text. An
// error leaves through Command4_Click's trap, and the files after it are not written.
void frmMakeAds::saveAdFiles()
{
    const QString textFile = AdRequests::get().AdTextFileName;
    SafeFileName::require(textFile);
    SaveTad();
    // The suffix is added to the full name of the text file, so a name ending in ".rtf" gives one
    // ending in ".rtf.UTF".
    if (useUtf()) TextFile::rewrite(adsPath(textFile + QStringLiteral(".UTF")), { txtUNICODE->text() });
    TextFile::rewrite(adsPath(textFile), TextFile::splitLines(RichText::toRtf(*RichTextBox1->document())));
}

void frmMakeAds::SaveTad()
{
    const QString adName = lblAdname->text();
    SafeFileName::require(adName + QStringLiteral(".ad"));
    AdRecord layout;
    layout.TopOrBox = integerOf(Label5);
    layout.LayoutOrFile = MakeAStringOfScrollPositionVars();
    layout.EndPointOrEffect = Vb::Val(lblEndPoint->text());
    layout.GraphicTopOrSeconds = integerOf(Label6);
    // A colour never chosen holds no number: the text boxes show it black.
    layout.BackColour = Vb::Val(lblBackColor->text());
    QList<AdGraphicRow> graphics;
    // Graphics begin at row 1, as in the preview, and Rows() counts row 0 too: a value of 4 means
    // three graphics.
    for (int row = 1; row < MSFlexGrid1->Rows(); ++row) {
        AdGraphicRow g;
        g.Position = Vb::toInteger(
            Vb::roundHalfEven(Vb::Val(MSFlexGrid1->TextMatrix(row, AdGraphicsGrid::Position))));
        g.File = MSFlexGrid1->TextMatrix(row, AdGraphicsGrid::File);
        // The effect is passed on as read, while position and duration are rounded to 16-bit whole
        // numbers.
        g.Effect = Vb::Val(MSFlexGrid1->TextMatrix(row, AdGraphicsGrid::Effect));
        g.Duration = Vb::toInteger(
            Vb::roundHalfEven(Vb::Val(MSFlexGrid1->TextMatrix(row, AdGraphicsGrid::Duration))));
        graphics << g;
    }
    StripAdFile::write(adsPath(adName + QStringLiteral(".ad")), layout, graphics);
}

// Works in both directions: the controls are copied into a plain structure, the layout string is
// built from it, and the values it then holds go back to the labels. The window therefore shows
// what the string was made from, and a caller should expect its labels to change.
QString frmMakeAds::MakeAStringOfScrollPositionVars()
{
    AdLayoutString::Controls c;
    c.labelHeight = labelHeight->text();
    c.chkOverlap = chkOverlap->isChecked();
    c.lblScrollLevel = lblScrollLevel->text();
    c.txtScrollSpeed = txtScrollSpeed->text();
    c.lblScLeft = lblScLeft->text();
    c.lblScWidth = lblScWidth->text();
    c.lblScrollBoxHeight = lblScrollBoxHeight->text();
    c.lblJPGSCROLL = lblJPGSCROLL->text();
    c.lblTextBoxHeight = lblTextBoxHeight->text();
    c.Label6 = Label6->text();
    c.Label5 = Label5->text();
    c.lblAlphaG = lblAlphaG->text();
    c.lblAlphaT = lblAlphaT->text();
    c.chkUnicode = useUtf();
    c.cmbFont = cmbFont->currentText();
    c.lblutfcolor = lblutfcolor->text();
    // Qt reports -1 here if the font was sized in pixels instead of points.
    c.fontSize = txtUNICODE->font().pointSizeF();
    c.fontBold = txtUNICODE->font().bold();
    const QString layout = AdLayoutString::MakeAStringOfScrollPositionVars(c, App.VideoFrameHeight);
    showValue(labelHeight, c.labelHeight);
    showValue(lblScrollLevel, c.lblScrollLevel);
    // Compared first because setting a line edit's text moves its cursor to the end and drops its
    // undo history, even when the text is the same.
    if (txtScrollSpeed->text() != c.txtScrollSpeed) txtScrollSpeed->setText(c.txtScrollSpeed);
    showValue(lblScLeft, c.lblScLeft);
    showValue(lblScWidth, c.lblScWidth);
    showValue(lblScrollBoxHeight, c.lblScrollBoxHeight);
    showValue(lblJPGSCROLL, c.lblJPGSCROLL);
    showValue(lblTextBoxHeight, c.lblTextBoxHeight);
    showValue(Label6, c.Label6);
    showValue(Label5, c.Label5);
    showValue(lblAlphaG, c.lblAlphaG);
    showValue(lblAlphaT, c.lblAlphaT);
    return layout;
}

void frmMakeAds::cdmSetDefPos_Click()
{
    // Built before Label5 and Label6 are read below, since this call may rewrite both labels.
    const QString layout = MakeAStringOfScrollPositionVars();
    // The edition's own settings file is used when no ini file is current.
    const QString ini = CurrentIniPath.isEmpty() ? SettingsFile::editionIni() : CurrentIniPath;
    const bool written = ProfileFile::writeStrings(ini, QStringLiteral("General"),
        { { QStringLiteral("ScrollPos"), layout }, { QStringLiteral("Slider2Val"), Label5->text() },
            { QStringLiteral("Slider3Val"), Label6->text() } });
    if (!written) SharedHelpers::ShowMessage(QStringLiteral("The default positions could not be saved"));
}

// The picture goes straight in at the editor's caret.
void frmMakeAds::CopyIMG2RTF()
{
    const QString path = Label17->text();
    const QImage picture(WinPath::toLocal(path));
    // A null image means a missing file as well as one Qt cannot decode; both are reported as not
    // found, before the preview box or the text is touched.
    if (picture.isNull()) raiseError(Err::FileNotFound, path);
    picClipboard->setPixmap(QPixmap::fromImage(picture));
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    // The caret is asked for only now, after events have run, so the picture lands where the caret
    // is at this moment. The image data goes into the document itself, so the text does not depend
    // on the picture file.
    RichTextBox1->textCursor().insertImage(picture);
}
