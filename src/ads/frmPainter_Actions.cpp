// The painter's actions: painting, layers, background, size, files.
#include "PainterRecord.h"
#include "PainterWidgets.h"
#include "core/AppGlobals.h"
#include "frmPainter.h"
#include "platform/ErrorTrap.h"
#include "platform/FileLocation.h"
#include "platform/RuntimeError.h"
#include "platform/SafeFileName.h"
#include "platform/SharedHelpers.h"
#include "platform/VbValue.h"
#include "platform/WinPath.h"
#include "ui/BitmapFile.h"
#include "ui/ControlColor.h"
#include "ui/PictureLoader.h"
#include "ui/frmColorPicker.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStackedWidget>

namespace {

// 16777215 is 0xFFFFFF, all three colour bytes at 255, so it reads as white in either byte order.
constexpr qint32 White = 16777215;

// A box's leading number as a whole number within `low` to `high`.
int wholeNumber(const QString& text, int low, int high) { return int(Vb::wholeWithin(text, low, high)); }

// Whether the typed picture name can be saved under; tells the operator why not.
bool usableName(const QString& name)
{
    // An empty name gets its own message and is tested first. SaveItAll relies on the false result
    // to stop before any file is touched.
    if (name.isEmpty()) {
        SharedHelpers::ShowMessage(QStringLiteral("Please Enter the File Name"));
        return false;
    }
    if (!SafeFileName::isBare(name)) {
        SharedHelpers::ShowMessage(QStringLiteral("Please Enter a File Name without \\ / or :"));
        return false;
    }
    return true;
}

}

PainterCanvas::Rgb frmPainter::SplitColour(qint32 colour) { return PainterCanvas::SplitColour(colour); }

// Copies the swatch's colour into the gradient's start. Nothing is repainted here, so the new
// colour shows with the next painting.
void frmPainter::CL2() { GradientFrom = SplitColour(ControlColor::backColor(Picture2)); }

void frmPainter::CL3() { GradientTo = SplitColour(ControlColor::backColor(Picture3)); }

// Paints the bare gradient straight into the picture; no text layer is handed over. WriteAgain is
// the way to paint a complete scene.
void frmPainter::DrawTopBottomGradient()
{
    PainterCanvas::DrawTopBottomGradient(Picture1->picture(), GradientFrom, GradientTo);
    Picture1->update();
}

void frmPainter::DrawLeftRightGradient()
{
    PainterCanvas::DrawLeftRightGradient(Picture1->picture(), GradientFrom, GradientTo);
    Picture1->update();
}

// Rebuilds the whole scene from the controls each time: they are the store for the layers' text,
// fonts and positions, so any change is shown by calling this again. The m_quiet test lets
// LoadPainterProject fill many boxes without a painting for each one.
void frmPainter::WriteAgain()
{
    // A picture opened without its project is shown as it is: painting the
    // hidden layers over it would destroy it.
    if (m_quiet > 0 || !editorShown()) return;
    // Boxes the painting corrects are set first; each correction paints the
    // same picture once more.
    for (int i = 0; i < Layers; ++i) {
        // Val gives 0 for an empty box or one without a number, so both end up at 12 points. The
        // word "Font" is what the name box shows before a choice, not a font to paint with.
        if (Vb::Val(FontSz[size_t(i)]->text()) == 0) FontSz[size_t(i)]->setText(QStringLiteral("12"));
        if (FontNm[size_t(i)]->currentText() == QLatin1String("Font"))
            FontNm[size_t(i)]->setEditText(QStringLiteral("Arial"));
    }
    PainterCanvas::Scene scene;
    scene.topToBottom = Option1->isChecked();
    // Pattern 0 means no pattern, which leaves topToBottom to choose between the two gradients. A
    // pattern number is kept within 1 to 100.
    scene.pattern = Option3->isChecked() ? wholeNumber(lblBGNO->text(), 1, 100) : 0;
    scene.from = GradientFrom;
    scene.to = GradientTo;
    for (int i = 0; i < Layers; ++i) {
        const auto n = size_t(i);
        PainterCanvas::TextLayer& layer = scene.layers[n];
        layer.text = CaptionText[n]->text();
        layer.fontName = FontNm[n]->currentText();
        layer.points = Vb::Val(FontSz[n]->text());
        layer.bold = FontBl[n]->isChecked();
        layer.italic = FontIt[n]->isChecked();
        // A negative colour value is raised to 0, which is black, before it reaches the painting.
        layer.colour = qMax(0, ControlColor::backColor(picFontColor[n]));
        layer.x = XAxis[n]->value();
        layer.y = YAxis[n]->value();
    }
    PainterCanvas::paint(Picture1->picture(), scene);
    Picture1->update();
}

void frmPainter::CaptionText_Change(int) { WriteAgain(); }

// An empty box is left alone while the operator clears it to type another size: WriteAgain would
// put 12 back at once.
void frmPainter::FontSz_Change(int index)
{
    if (!FontSz[size_t(index)]->text().isEmpty()) WriteAgain();
}

void frmPainter::FontNm_Click(int) { WriteAgain(); }

// CurrentLayer counts from 1 and the pages from 0: index 2 shows page 2 and sets CurrentLayer to
// 3. Picture1_MouseUp takes the 1 off again.
void frmPainter::OptLine_Click(int index)
{
    CurrentLayer = index + 1;
    stackLayers->setCurrentIndex(index);
}

// Target and mode are set before the picker opens, as the request travels through these shared
// values and not through arguments.
void frmPainter::askColour(QWidget* swatch, const char* mode)
{
    ColorPickRequest::PickerTarget = swatch;
    ColorPickRequest::PickerMode = QLatin1String(mode);
    frmColorPicker::showPicker();
}

void frmPainter::picFontColor_Click(int index) { askColour(picFontColor[size_t(index)], "CL1"); }
void frmPainter::Picture2_Click() { askColour(Picture2, "CL2"); }
void frmPainter::Picture3_Click() { askColour(Picture3, "CL3"); }

// The number must be in lblBGNO before WriteAgain, which reads the pattern from that label and not
// from the list. An index below 0 means nothing is chosen.
void frmPainter::Combo2_Click()
{
    if (Combo2->currentIndex() < 0) return;
    lblBGNO->setText(Combo2->currentText());
    WriteAgain();
}

// Fills the size boxes from a preset and applies it as if typed: index 1 gives 540 wide by 75
// high. Text1 holds the height and Text2 the width.
void frmPainter::Combo1_Click()
{
    static constexpr int Widths[] = { 140, 540, 800 };
    const int index = Combo1->currentIndex();
    if (index < 0 || index > 2) return;
    Text1->setText(QStringLiteral("75"));
    Text2->setText(QString::number(Widths[index]));
    Command2_Click();
}

// Applies the typed size once both numbers pass; a refused size leaves the picture as it was.
// Halves round to the even number, so 74.5 becomes 74 and 75.5 becomes 76.
void frmPainter::Command2_Click()
{
    // A record keeps positions in 16 bits: no picture grows past that.
    const double width = Vb::roundHalfEven(Vb::Val(Text2->text()));
    const double height = Vb::roundHalfEven(Vb::Val(Text1->text()));
    if (width < 1 || width > 32767 || height < 1 || height > 32767) {
        SharedHelpers::ShowMessage(QStringLiteral("Please Enter a Width and Height from 1 to 32767 Pixels"));
        return;
    }
    // No bigger than a picture the painter can open: a huge one would hold
    // the window for a minute while its memory is filled.
    const int limit = QImageReader::allocationLimit();
    // Four bytes a pixel, counted in megabytes as Qt's limit is; a limit of 0 means none. With a
    // limit of 256, 8000 by 8000 needs about 244 and passes, while 9000 by 9000 needs about 309
    // and is refused. The sum is done in double because the largest sides would overflow a 32-bit
    // int.
    if (limit > 0 && width * height * 4 / (1024.0 * 1024.0) > limit) {
        SharedHelpers::ShowMessage(
            QStringLiteral("Please Enter a Smaller Size: the Picture would be too big"));
        return;
    }
    Picture1->resizePicture(QSize(int(width), int(height)));
    centrePicture();
    setRanges(int(width), int(height));
}

// Moves the current layer to the point clicked. Each axis is tested on its own: a point outside
// the X range leaves X alone and can still set Y.
void frmPainter::Picture1_MouseUp(QPointF at)
{
    // The hidden layers of a picture without project stay off it.
    if (!editorShown()) return;
    const auto n = size_t(CurrentLayer - 1);
    const double x = Vb::roundHalfEven(at.x());
    const double y = Vb::roundHalfEven(at.y());
    if (x >= XAxis[n]->minimum() && x <= XAxis[n]->maximum()) XAxis[n]->setValue(int(x));
    if (y >= YAxis[n]->minimum() && y <= YAxis[n]->maximum()) YAxis[n]->setValue(int(y));
}

QString frmPainter::imagesFolder() const { return App.DataFolder + QStringLiteral("\\images"); }

// Signals are blocked so that emptying and refilling the list does not count as the operator
// choosing a file. An error while reading the folder is ignored, and the list stays as far as it
// was filled.
void frmPainter::refreshFileList()
{
    const QSignalBlocker quiet(File1);
    File1->clear();
    ErrorTrap::ignore(QStringLiteral("painter file list"), [&] {
        const QDir folder(WinPath::toLocal(imagesFolder()));
        File1->addItems(folder.entryList({ QStringLiteral("*.bmp"), QStringLiteral("*.jpg") }, QDir::Files,
            QDir::Name | QDir::IgnoreCase));
    });
}

void frmPainter::File1_Click()
{
    const QListWidgetItem* item = File1->currentItem();
    if (!item) return;
    const QString name = item->text();
    Label1->setText(name);
    cmdDelete->setEnabled(true);

    qint32 width = -1, height = -1;
    Picture1->setPicture(
        modGDIPlusResize::LoadPictureResized(imagesFolder() + u'\\' + name, width, height, White, false));
    // The ranges must fit this picture before LoadPainterProject sets the positions: a value
    // outside the old range would be clamped and the layer would move.
    setRanges(width, height);

    // The list holds .bmp and .jpg names, so four characters are the extension: "logo.jpg" gives
    // "logo". "logo.bmp" gives the same base, so both use one project.
    const QString base = name.left(name.size() - 4);
    if (LoadPainterProject(base)) {
        // The editor is shown first, because WriteAgain does nothing while it is hidden.
        showEditor(true);
        WriteAgain();
    } else {
        showEditor(false);
    }
    txtSaveFileName->setText(base);
    centrePicture();
}

// Puts a saved project back into the controls. False means no project could be read, and then no
// control has been changed.
bool frmPainter::LoadPainterProject(const QString& name)
{
    const std::optional<PainterRecord::Project> project
        = PainterRecord::read(PainterRecord::pathOf(name, QStringLiteral(".raw")));
    if (!project) return false;

    // Holds WriteAgain off while the boxes are half filled. It is a counter, so each increase
    // needs its decrease before the method returns; the caller paints once afterwards.
    ++m_quiet;
    for (int i = 0; i < Layers; ++i) {
        const auto n = size_t(i);
        const PainterRecord::Layer& layer = project->Layers[n];
        CaptionText[n]->setText(layer.Text);
        FontNm[n]->setEditText(layer.FontName);
        ControlColor::setBackColor(picFontColor[n], layer.Color);
        FontSz[n]->setText(QString::number(layer.FontSize));
        FontBl[n]->setChecked(layer.Bold != 0);
        FontIt[n]->setChecked(layer.Italic != 0);
        XAxis[n]->setValue(layer.X);
        YAxis[n]->setValue(layer.Y);
    }
    ControlColor::setBackColor(Picture2, project->Colour1);
    ControlColor::setBackColor(Picture3, project->Colour2);
    const qint16 mode = project->BackgroundMode;
    if (mode == PainterRecord::TopToBottom) {
        Option1->setChecked(true);
    } else if (mode == PainterRecord::LeftToRight) {
        Option2->setChecked(true);
    } else if (mode > PainterRecord::PatternBase && mode <= PainterRecord::PatternBase + 100) {
        // Undoes what backgroundMode stores: PatternBase + 37 selects list index 36 and shows 37.
        // A mode outside the known values leaves the background choice as it stands.
        Option3->setChecked(true);
        Combo2->setCurrentIndex(mode - PainterRecord::PatternBase - 1);
        lblBGNO->setText(QString::number(mode - PainterRecord::PatternBase));
    }
    // The gradient colours are kept apart from the swatches, so setting the swatches alone would
    // still paint the old gradient.
    GradientFrom = SplitColour(project->Colour1);
    GradientTo = SplitColour(project->Colour2);
    --m_quiet;
    return true;
}

// Packs the three background choices into one number for the record; with neither gradient chosen
// it is PatternBase plus the pattern number. LoadPainterProject must be changed along with it.
qint16 frmPainter::backgroundMode() const
{
    if (Option1->isChecked()) return PainterRecord::TopToBottom;
    if (Option2->isChecked()) return PainterRecord::LeftToRight;
    return qint16(PainterRecord::PatternBase + wholeNumber(lblBGNO->text(), 1, 100));
}

// Saves at once under a free name, otherwise asks first. The test looks for the .bmp alone, so a
// project left without its picture raises no question.
void frmPainter::cmdSave_Click()
{
    const QString name = txtSaveFileName->text().trimmed();
    if (!usableName(name)) return;
    if (!WinPath::fileExists(PainterRecord::pathOf(name, QStringLiteral(".bmp"))))
        SaveItAll();
    else
        SharedHelpers::ShowYesNo(QStringLiteral("OverWrite!"),
            QStringLiteral("File ") + name + QStringLiteral(".bmp Already Exisits... Overwrite?"),
            QStringLiteral("16"));
    refreshFileList();
}

// Writes the picture first and the project after it, so an error raised by the picture skips the
// project. Both stand in one trap, which shows the operator either failure.
void frmPainter::SaveItAll()
{
    // The name as the box holds it now: the overwrite question may have been open meanwhile.
    const QString name = txtSaveFileName->text().trimmed();
    if (!usableName(name)) return;
    ErrorTrap::show(QStringLiteral("Error when saving the picture SIA"), [&] {
        BitmapFile::replace(
            FileLocation::forWrite(PainterRecord::pathOf(name, QStringLiteral(".bmp"))), Picture1->picture());
        // A picture opened without its project is saved as it is, without
        // one; a project left under that name would paint over it when it is
        // opened again.
        if (!editorShown()) {
            const QString project = PainterRecord::pathOf(name, QStringLiteral(".raw"));
            // A missing project is fine; a project that is there but cannot be removed is reported
            // as an error.
            if (WinPath::fileExists(project) && !QFile::remove(FileLocation::forRead(project)))
                raiseError(Err::PathFileAccess);
            return;
        }
        PainterRecord::Project project;
        project.Colour1 = ControlColor::backColor(Picture2);
        project.Colour2 = ControlColor::backColor(Picture3);
        project.BackgroundMode = backgroundMode();
        for (int i = 0; i < Layers; ++i) {
            const auto n = size_t(i);
            PainterRecord::Layer& layer = project.Layers[n];
            layer.Text = CaptionText[n]->text();
            layer.FontName = FontNm[n]->currentText();
            layer.Color = ControlColor::backColor(picFontColor[n]);
            // The limits are those of the record's 16-bit field, so the cast cannot change the
            // number.
            layer.FontSize = qint16(wholeNumber(FontSz[n]->text(), -32768, 32767));
            layer.Bold = FontBl[n]->isChecked() ? 1 : 0;
            layer.Italic = FontIt[n]->isChecked() ? 1 : 0;
            layer.X = qint16(XAxis[n]->value());
            layer.Y = qint16(YAxis[n]->value());
        }
        PainterRecord::write(PainterRecord::pathOf(name, QStringLiteral(".raw")), project);
    });
    refreshFileList();
}

void frmPainter::cmdNew_Click()
{
    SharedHelpers::ShowYesNo(
        QStringLiteral("Clear!"), QStringLiteral("Clear All For New Picture?"), QStringLiteral("15"));
}

// Starts an empty picture. The editor must be shown before WriteAgain, which otherwise returns
// without painting. OptLine_Click is called directly because setChecked signals no change when the
// first layer is already chosen.
void frmPainter::GA15()
{
    ClearLayers();
    showEditor(true);
    OptLine[0]->setChecked(true);
    OptLine_Click(0);
    WriteAgain();
}

void frmPainter::cmdDelete_Click()
{
    SharedHelpers::ShowYesNo(QStringLiteral("Delete!"),
        QStringLiteral("Delete File ") + Label1->text() + QStringLiteral("?"), QStringLiteral("14"));
}

// Deletes the file Label1 names when the answer comes. A failed removal raises an error before the
// list and the button are touched; after a success the button stays off until File1_Click picks
// another file.
void frmPainter::GA14()
{
    // Only the picture goes; its project stays beside it.
    const QString path = FileLocation::forRead(imagesFolder() + u'\\' + Label1->text());
    if (!QFile::remove(path)) raiseError(Err::PathFileAccess);
    refreshFileList();
    cmdDelete->setEnabled(false);
}

void frmPainter::Command3_Click() { close(); }
