// The builder's placement and look controls: sliders, text look, colours,
// placement boxes, the graphics list and the end-point nudges.
#include "AdRequests.h"
#include "AdTextBand.h"
#include "core/AppGlobals.h"
#include "core/Forms.h"
#include "core/Settings.h"
#include "frmMakeAds.h"
#include "frmMakeAdsControls.h"
#include "frmSelectAdPath.h"
#include "render/AnimatedGif.h"
#include "platform/ErrorTrap.h"
#include "render/FlashMovie.h"
#include "platform/RuntimeError.h"
#include "platform/SharedHelpers.h"
#include "platform/VbValue.h"
#include "platform/WinPath.h"
#include "ui/ColorMath.h"
#include "ui/ControlColor.h"
#include "ui/PictureLoader.h"
#include "ui/VirtualKey.h"
#include "ui/frmColorPicker.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTextCursor>
#include <QTextDocument>

namespace {

// Left edges and widths of the three boxes in preview pixels. They join without a gap: 0 + 140 =
// 140, 140 + 520 = 660, and the last one ends at 800.
constexpr int BoxLefts[] = { 0, 140, 660 };
constexpr int BoxWidths[] = { 140, 520, 140 };
constexpr int FileColumnDesignWidth = 80;

// A damaged ad file may hold any number as its colour.
qint32 colourNumber(const QLabel* label)
{
    // The clamp works on the double, before the cast, because casting a double that doesn't fit in
    // 32 bits is undefined. 3000000000 becomes 2147483647.
    return qint32(std::clamp(Vb::Val(label->text()), -2147483648.0, 2147483647.0));
}

void setTop(QWidget* w, int top) { w->move(w->x(), top); }
void setLeft(QWidget* w, int left) { w->move(left, w->y()); }
void setWidth(QWidget* w, int width) { w->resize(std::max(0, width), w->height()); }
void setHeight(QWidget* w, int height) { w->resize(w->width(), std::max(0, height)); }

// Works through a cursor of its own, so the caret and selection in the box stay put. Merging
// changes only the properties set in the format; a format with just a colour keeps every font and
// size.
void mergeWhole(RichTextBox* box, const QTextCharFormat& format)
{
    QTextCursor all(box->document());
    all.select(QTextCursor::Document);
    all.mergeCharFormat(format);
}

// textCursor() returns a copy, so with nothing selected a format merged into it would be lost.
// mergeCurrentCharFormat puts it on the editor itself, and the next typed characters take it.
void mergeSelection(RichTextBox* box, const QTextCharFormat& format)
{
    QTextCursor cursor = box->textCursor();
    cursor.mergeCharFormat(format);
    box->mergeCurrentCharFormat(format);
}

void setFontOf(QLineEdit* box, const std::function<void(QFont&)>& change)
{
    QFont font = box->font();
    change(font);
    box->setFont(font);
}

}

// Ties each slider to its value label and to the preview widgets it moves. The rows copy the
// widget pointers, so the controls must be built before this runs.
void frmMakeAds::connectSliders()
{
    m_sliders = {
        { Slider5, lblScrollLevel, [this](int v) { setTop(CrwBox2003, v); } },
        { Slider6, lblScLeft, [this](int v) { setLeft(CrwBox2003, v); } },
        { Slider7, lblScWidth, [this](int v) { setWidth(CrwBox2003, v); } },
        { Slider8, lblScrollBoxHeight, [this](int v) { setHeight(CrwBox2003, v); } },
        { Slider2, Label5,
            [this](int v) {
                setTop(RTXContainer, v);
                setTop(picJPG, v);
            } },
        { Slider9, lblTextBoxHeight,
            [this](int v) {
                // The band, the text inside it and the JPG strip share one height, so either kind
                // of scroller fills the band.
                setHeight(RTXContainer, v);
                setHeight(RichTextBox2, v);
                setHeight(picJPG, v);
            } },
        { Slider3, Label6,
            [this](int v) {
                for (size_t i = 0; i < xpic4.size(); ++i) {
                    setTop(xpic4[i], v);
                    setTop(AniGIF1[i], v);
                }
                setTop(ShockwaveFlash1, v);
                setTop(picPng, v);
            } },
        { Slider4, labelHeight, [this](int v) { setHeight(ShockwaveFlash1, v); } },
        { sldAlphaG, lblAlphaG, {} },
        { sldAlphaT, lblAlphaT, {} },
        { Slider1, nullptr, [this](int) { Slider1_Scroll(); } },
    };
    // valueChanged also fires when code sets a slider, so loaded values reach the label and the
    // preview on the same path as a drag. Setting the value a slider already has emits nothing.
    // The two transparency rows have an empty function, and the font size row has no label because
    // Slider1_Scroll writes lblFontSize itself; hence both checks.
    for (const SliderRow& row : m_sliders)
        ErrorTrap::connect(row.slider, &QSlider::valueChanged, this, QStringLiteral("Error in Ad Builder"),
            [row](int value) {
                if (row.label) row.label->setText(QString::number(value));
                if (row.element) row.element(value);
            });
}

// With rich text only the editor's selection takes the new size. In single-line mode the size
// counts for the whole text, so the single-line box, the editor and the preview all change.
void frmMakeAds::Slider1_Scroll()
{
    const int size = Slider1->value();
    if (!useUtf()) {
        QTextCharFormat format;
        format.setFontPointSize(size);
        mergeSelection(RichTextBox1, format);
        return;
    }
    lblFontSize->setText(QString::number(size));
    setFontOf(txtUNICODE, [size](QFont& f) { f.setPointSize(size); });
    formatWholeText(RichTextBox1);
    formatWholeText(RichTextBox2);
}

// The whole text takes the size slider's size, the single-line box's font
// name and weight and the colour of lblutfcolor.
void frmMakeAds::formatWholeText(RichTextBox* box)
{
    // Italic and underline are not set here, so the merge leaves them as they are in the text.
    QTextCharFormat format;
    format.setFontPointSize(Slider1->value());
    format.setFontFamilies({ txtUNICODE->font().family() });
    format.setForeground(CPICKERmodColor::toQColor(colourNumber(lblutfcolor)));
    format.setFontWeight(txtUNICODE->font().bold() ? QFont::Bold : QFont::Normal);
    mergeWhole(box, format);
    box->viewport()->update();
}

void frmMakeAds::takePlainText(RichTextBox* box, const QString& text)
{
    QTextCursor all(box->document());
    all.movePosition(QTextCursor::Start);
    // At the start of a non-empty text, charFormat gives the format of the first character. It
    // must be read before insertText replaces the selected document, or that format is gone.
    const QTextCharFormat first = all.charFormat();
    all.select(QTextCursor::Document);
    all.insertText(text, first);
    box->viewport()->update();
}

// Rewrites the whole editor text on a change, so runs of different formats there end up in the
// format of the first one.
void frmMakeAds::txtUNICODE_Change() { takePlainText(RichTextBox1, txtUNICODE->text()); }

void frmMakeAds::lblutfcolor_Change()
{
    const qint32 colour = colourNumber(lblutfcolor);
    ControlColor::setForeColor(txtUNICODE, colour);
    // The single-line box takes the colour in both modes. The rich text takes it only in
    // single-line mode, since merging it over the whole document would wipe out the colours of
    // separate runs.
    if (!useUtf()) return;
    QTextCharFormat format;
    format.setForeground(CPICKERmodColor::toQColor(colour));
    mergeWhole(RichTextBox1, format);
    mergeWhole(RichTextBox2, format);
    RichTextBox2->viewport()->update();
}

// One number colours both text boxes, the band, the strip behind it and the single-line box, so no
// edge shows between them.
void frmMakeAds::lblBackColor_Change()
{
    const qint32 colour = colourNumber(lblBackColor);
    RichTextBox1->setBackColor(colour);
    RichTextBox2->setBackColor(colour);
    RichTextBox2->viewport()->update();
    ControlColor::setBackColor(RTXContainer, colour);
    ControlColor::setBackColor(CrwBox2003, colour);
    ControlColor::setBackColor(txtUNICODE, colour);
}

void frmMakeAds::chkOverlap_Click()
{
    // The height slider works only while the box is unticked. The resize below runs in either
    // state.
    Slider4->setEnabled(!chkOverlap->isChecked());
    // The movie's own size; a movie whose size cannot be read keeps the box's.
    const int width = int(ShockwaveFlash1->TGetPropertyNum(QStringLiteral("/"), 8));
    const int height = int(ShockwaveFlash1->TGetPropertyNum(QStringLiteral("/"), 9));
    if (width > 0 && height > 0) ShockwaveFlash1->resize(width, height);
}

void frmMakeAds::chkUnicode_Click()
{
    txtUNICODE->setGeometry(0, 0, RichTextBox1->width(), RichTextBox1->height());
    // Flips the box on each call instead of reading the tick, so one call must match one change of
    // the check box. isHidden looks at the widget's own flag; isVisible would also be false while
    // the tab or window around it isn't shown.
    txtUNICODE->setVisible(txtUNICODE->isHidden());
}

void frmMakeAds::chkUseJPGSCROLL_Click()
{
    const bool jpg = chkUseJPGSCROLL->isChecked();
    for (QWidget* w : std::initializer_list<QWidget*> { fraFormat, fraEndPoint, RichTextBox1, Check2 })
        w->setEnabled(!jpg);
    cmdSelectJPGSCROLL->setEnabled(jpg);
    // Ticking overwrites the typed text with "None", and unticking does not bring it back; it only
    // clears the strip's file name.
    if (jpg)
        RichTextBox1->setPlainText(QStringLiteral("None"));
    else
        lblJPGSCROLL->clear();
}

void frmMakeAds::Command1_Click()
{
    // The format at the caret decides for the whole selection, so a mixed selection comes out
    // uniform. A weight below Bold counts as not bold and is raised to Bold.
    const bool bold = RichTextBox1->textCursor().charFormat().fontWeight() < QFont::Bold;
    QTextCharFormat format;
    format.setFontWeight(bold ? QFont::Bold : QFont::Normal);
    mergeSelection(RichTextBox1, format);
    if (!useUtf()) return;
    // In single-line mode the weight of the single-line box is the one that counts: it is flipped
    // and then merged over both texts, replacing what the selection got above.
    setFontOf(txtUNICODE, [](QFont& f) { f.setBold(!f.bold()); });
    QTextCharFormat whole;
    whole.setFontWeight(txtUNICODE->font().bold() ? QFont::Bold : QFont::Normal);
    mergeWhole(RichTextBox1, whole);
    mergeWhole(RichTextBox2, whole);
}

void frmMakeAds::Command2_Click()
{
    QTextCharFormat format;
    format.setFontItalic(!RichTextBox1->textCursor().charFormat().fontItalic());
    mergeSelection(RichTextBox1, format);
    setFontOf(txtUNICODE, [](QFont& f) { f.setItalic(!f.italic()); });
}

void frmMakeAds::Command3_Click()
{
    QTextCharFormat format;
    format.setFontUnderline(!RichTextBox1->textCursor().charFormat().fontUnderline());
    mergeSelection(RichTextBox1, format);
    setFontOf(txtUNICODE, [](QFont& f) { f.setUnderline(!f.underline()); });
}

void frmMakeAds::cmbFont_Click()
{
    const QString name = cmbFont->currentText();
    QTextCharFormat format;
    format.setFontFamilies({ name });
    mergeSelection(RichTextBox1, format);
    // The single-line box takes the family in both modes, because formatWholeText reads the name
    // from it.
    setFontOf(txtUNICODE, [&](QFont& f) { f.setFamily(name); });
}

// The request is filled before the picker opens. The chosen number comes back as the caption of
// lblutfcolor, and lblutfcolor_Change then applies it.
void frmMakeAds::Command6_Click()
{
    ColorPickRequest::PickerTarget = RichTextBox1;
    ColorPickRequest::PickerLabel = lblutfcolor;
    ColorPickRequest::PickerMode = QStringLiteral("FCOLORRTF");
    frmColorPicker::showPicker();
}

void frmMakeAds::Command7_Click()
{
    ColorPickRequest::PickerTarget = RichTextBox1;
    ColorPickRequest::PickerLabel = lblBackColor;
    ColorPickRequest::PickerMode = QStringLiteral("BGCOLOR");
    frmColorPicker::showPicker();
    // A background colour and a transparent background exclude each other. The tick goes without a
    // test of whether a colour was picked.
    Check2->setChecked(false);
}

void frmMakeAds::Command8_Click()
{
    AdRequests::get().LogoPickerMode = QStringLiteral("GRTF");
    // Label17 is the hidden holder for the picture that goes into the text.
    AdRequests::get().LogoPickerTarget = Label17;
    Forms::show(QStringLiteral("frmSelectLogo"), QStringLiteral("Select Logo"));
}

void frmMakeAds::RichTextBox1_KeyDown(int keyCode)
{
    // Only warns; the key press itself is not held back here.
    if (keyCode == 13)
        SharedHelpers::ShowMessage(
            QStringLiteral("Warning : Do not use the Enter Key while typing in this box..."));
}

void frmMakeAds::Label14_DblClick() { fillSampleAdvert(); }

void frmMakeAds::fillSampleAdvert()
{
    RichTextBox1->clear();
    QTextCursor cursor(RichTextBox1->document());
    const std::pair<const char*, QColor> runs[] = { { "GRAND OPENING SALE ", QColor(255, 255, 0) },
        { "at City Mall - ", QColor(255, 255, 255) }, { "up to 50% off ", QColor(255, 64, 64) },
        { "on all electronics this weekend only. ", QColor(0, 255, 255) },
        { "Call 555-0100 for details.", QColor(128, 255, 128) } };
    // insertText leaves the cursor behind the inserted run, so the runs follow one another, each
    // with its own colour.
    for (const auto& [text, colour] : runs) {
        QTextCharFormat format;
        format.setFontFamilies({ QStringLiteral("Arial") });
        format.setFontPointSize(17);
        format.setForeground(colour);
        cursor.insertText(QLatin1String(text), format);
    }
}

// --- Placement boxes and the graphics list ---

void frmMakeAds::PlaceGraphicBoxes()
{
    // Sets only the left edges and the widths of the stills; tops and heights stay with the
    // sliders. A GIF takes the top of the still in the same box, so the two line up.
    for (size_t i = 0; i < xpic4.size(); ++i) {
        xpic4[i]->setGeometry(BoxLefts[i], xpic4[i]->y(), BoxWidths[i], xpic4[i]->height());
        AniGIF1[i]->move(BoxLefts[i], xpic4[i]->y());
    }
    setLeft(ShockwaveFlash1, 0);
    picPng->move(0, 0);
}

void frmMakeAds::SetGridHeadings()
{
    const char* const headings[] = { "Sequence", "Position", "File", "Effect", "Duration" };
    for (int column = 0; column < 5; ++column) {
        MSFlexGrid1->setTextMatrix(0, column, QLatin1String(headings[column]));
        // setTextMatrix creates the cell's item if there is none, so it has to come before the
        // item is coloured.
        if (QTableWidgetItem* cell = MSFlexGrid1->item(0, column)) cell->setBackground(QColor(235, 113, 184));
    }
    // 80 * 2.6 gives a file column of 208 pixels.
    MSFlexGrid1->setColumnWidth(AdGraphicsGrid::File, int(Vb::roundHalfEven(FileColumnDesignWidth * 2.6)));
    // The hidden column still holds its values; editCurrentRow reads the effect from it.
    MSFlexGrid1->setColumnHidden(AdGraphicsGrid::Effect, true);
    QPalette p = MSFlexGrid1->palette();
    p.setColor(QPalette::Base, QColor(255, 184, 255));
    MSFlexGrid1->setPalette(p);
}

// Each request gets a picker of its own: one still open for an earlier
// request is left as its Exit leaves it, so its list and mode cannot serve
// another box (a Flash movie in the middle box).
void frmMakeAds::closeGraphicPicker()
{
    const QString name = QStringLiteral("frmSelectAdPath");
    if (auto* picker = Forms::find<frmSelectAdPath>(name)) picker->cmdCancel_Click();
    Forms::unload(name); // now, not later: the next request loads its own
}

// Opens the file picker for an empty placement box. Boxes fill from left to right: with only box 0
// in use, a click on box 2 asks for the middle one first, while a click on box 1 opens the picker.
// A click on a box in use opens nothing.
void frmMakeAds::P1_Click(int index)
{
    // Comes before the tests so that they see Check1 as cancelling the earlier request leaves it.
    closeGraphicPicker();
    if (index == 1 && !Check1[0]->isChecked()) {
        SharedHelpers::ShowMessage(QStringLiteral("Please select for the First/Leftmost box first"));
        return;
    }
    if (index == 2 && !Check1[1]->isChecked()) {
        SharedHelpers::ShowMessage(QStringLiteral("Please select for the Second/Middle box first"));
        return;
    }
    // The range test must stand first, as it guards the index into Check1.
    if (index < 0 || index > 2 || Check1[size_t(index)]->isChecked()) return;
    AdRequests& request = AdRequests::get();
    request.PickerBoxIndex = qint16(index);
    // 0 asks for a new graphic; editCurrentRow sets -1 to change an existing one.
    request.PickerEditMode = 0;
    // The box counts as taken from the moment its picker opens, not from when a file is chosen.
    Check1[size_t(index)]->setChecked(true);
    Forms::show(QStringLiteral("frmSelectAdPath"), QStringLiteral("Select Graphic File"));
}

// Moves the stills and the GIFs to 34 directly, not through Slider3, so the slider and its label
// keep their values.
void frmMakeAds::Label1_Click()
{
    SharedHelpers::ShowMessage(QStringLiteral("34"));
    for (size_t i = 0; i < xpic4.size(); ++i) {
        setTop(xpic4[i], 34);
        setTop(AniGIF1[i], 34);
    }
}

void frmMakeAds::Label4_Click()
{
    SharedHelpers::ShowMessage(QStringLiteral("50"));
    for (size_t i = 0; i < xpic4.size(); ++i) {
        setTop(xpic4[i], 50);
        setTop(AniGIF1[i], 50);
    }
}

namespace {
const QString AlreadyAdded = QStringLiteral("Graphic has already been added.... ") + QLatin1Char('\r')
    + QStringLiteral("To change, Remove the Graphic and try again ");
}

void frmMakeAds::cmdAddJPG_Click()
{
    if (MSFlexGrid1->graphicRows() > 0) {
        SharedHelpers::ShowMessage(AlreadyAdded);
        return;
    }
    // This button serves only the first box; the other two are filled by clicking them, which
    // calls P1_Click with 1 or 2.
    P1_Click(0);
}

void frmMakeAds::Command11_Click()
{
    if (MSFlexGrid1->graphicRows() > 0) {
        SharedHelpers::ShowMessage(AlreadyAdded);
        return;
    }
    // The last argument is the reply key. registerReplies ties the same "1" to CD1, which receives
    // the chosen path.
    SharedHelpers::ShowBrowse(
        QStringLiteral("Select Banner File"), QStringLiteral("*.png;*.tga"), QStringLiteral("1"));
}

void frmMakeAds::registerReplies()
{
    ReplyRoutes::setBrowse(QStringLiteral("1"), [](QString& path) {
        // The window is looked up when the reply arrives, not kept from when the browser opened,
        // so a reply that comes after the builder has closed is dropped.
        if (auto* builder = Forms::find<frmMakeAds>(QLatin1String(WindowName))) builder->CD1(path);
    });
}

void frmMakeAds::CD1(const QString& path)
{
    // A banner stands alone, so the old rows go first. For b.png the new row reads Sequence 1,
    // Position 0, File b.png, Effect 0, Duration 0.
    MSFlexGrid1->setRows(1);
    MSFlexGrid1->AddItem(QStringLiteral("1\t0\t%1\t0\t0").arg(path));
    // A banner that cannot be shown is still the ad's graphic; the operator is told.
    try {
        ShowPNG(path);
    } catch (const RuntimeError& e) {
        SharedHelpers::ShowMessage(
            e.text().isEmpty() ? QStringLiteral("Error loading picture ") + path : e.text());
    }
}

void frmMakeAds::ShowPNG(const QString& pngname)
{
    // A TGA is listed but not drawn; picPng keeps whatever it showed before.
    if (pngname.right(3).toUpper() == u"TGA") return;
    qint32 width = -1;
    qint32 height = -1;
    const QImage picture = modGDIPlusResize::LoadPictureResized(pngname, width, height, 0xFFFFFF, false);
    picPng->setPixmap(QPixmap::fromImage(picture));
    // The label takes the picture's size, so nothing of it is cut off.
    picPng->resize(picture.size());
}

void frmMakeAds::MSFlexGrid1_Click()
{
    cmdDel->setEnabled(true);
    CmdEdit->setEnabled(true);
}

void frmMakeAds::MSFlexGrid1_DblClick() { editCurrentRow(); }

void frmMakeAds::CmdEdit_Click() { editCurrentRow(); }

void frmMakeAds::AniGIF1_Pointer(int index)
{
    // Preview slots count from 0 and graphic rows from 1, below the heading: slot 0 is row 1.
    MSFlexGrid1->setRow(index + 1);
    editCurrentRow();
}

// Reopens the file picker with the values of the current row. Row 0 means the heading or no
// current row, and PNG and TGA banners don't go through this picker, so all of these return early.
void frmMakeAds::editCurrentRow()
{
    const int row = MSFlexGrid1->Row();
    if (row < 1) return;
    const QString file = MSFlexGrid1->TextMatrix(row, AdGraphicsGrid::File);
    const QString kind = file.right(3).toUpper();
    if (kind == u"PNG" || kind == u"TGA") return;
    closeGraphicPicker();
    AdRequests& request = AdRequests::get();
    request.PickerEditFile = file;
    request.PickerEditEffect = Vb::Val(MSFlexGrid1->TextMatrix(row, AdGraphicsGrid::Effect));
    // Halves round to the even second: 2.5 becomes 2 and 3.5 becomes 4.
    request.PickerEditSeconds
        = Vb::toInteger(Vb::roundHalfEven(Vb::Val(MSFlexGrid1->TextMatrix(row, AdGraphicsGrid::Duration))));
    request.PickerEditMode = -1;
    request.PickerLoading = -1;
    // Back from rows to boxes: row 2 gives index 1.
    request.PickerBoxIndex = qint16(row - 1);
    Forms::show(QStringLiteral("frmSelectAdPath"), QStringLiteral("Select Graphic File"));
}

// Goes through the key handler, so the button and the Delete key act alike.
void frmMakeAds::cmdDel_Click() { MSFlexGrid1_KeyDown(VirtualKey::Delete); }

void frmMakeAds::MSFlexGrid1_KeyDown(int keyCode)
{
    if (keyCode != VirtualKey::Delete) return;
    removeCurrentRow();
}

void frmMakeAds::removeCurrentRow()
{
    const int row = MSFlexGrid1->Row();
    if (row < 1 || MSFlexGrid1->graphicRows() < 1) return;
    // Removing the last graphic frees all three boxes, whatever Position says. With more rows
    // left, only the box of the removed row becomes free.
    if (MSFlexGrid1->graphicRows() == 1) {
        MSFlexGrid1->setRows(1);
        for (QCheckBox* box : Check1)
            box->setChecked(false);
        return;
    }
    // Read before RemoveItem, because afterwards this row number belongs to the next graphic. The
    // range test below stops a damaged number from indexing past Check1.
    const int box = int(Vb::Val(MSFlexGrid1->TextMatrix(row, AdGraphicsGrid::Position)));
    MSFlexGrid1->RemoveItem(row);
    if (box >= 0 && box <= 2) Check1[size_t(box)]->setChecked(false);
}

void frmMakeAds::swapRows(int from, int to)
{
    // Sequence is left out on purpose of the swap: with a.jpg in row 1 and b.jpg in row 2, row 1
    // keeps number 1 but now holds b.jpg. Position travels with the file, so each graphic keeps
    // its box.
    for (int column : { int(AdGraphicsGrid::Position), int(AdGraphicsGrid::File), int(AdGraphicsGrid::Effect),
             int(AdGraphicsGrid::Duration) }) {
        const QString kept = MSFlexGrid1->TextMatrix(to, column);
        MSFlexGrid1->setTextMatrix(to, column, MSFlexGrid1->TextMatrix(from, column));
        MSFlexGrid1->setTextMatrix(from, column, kept);
    }
    // The selection follows the moved graphic, so further presses carry the same one on.
    MSFlexGrid1->setCurrentCell(to, 1);
}

void frmMakeAds::UpDown1_DownClick()
{
    const int row = MSFlexGrid1->Row();
    // Rows() includes the heading: with two graphics it is 3, and row 2 has nowhere to go.
    if (row >= 1 && row + 1 < MSFlexGrid1->Rows()) swapRows(row, row + 1);
}

void frmMakeAds::UpDown1_UpClick()
{
    const int row = MSFlexGrid1->Row();
    // Row 1 stays where it is, or it would change places with the heading.
    if (row - 1 >= 1) swapRows(row, row - 1);
}

// --- End-point nudges and the speed box ---

void frmMakeAds::Command10_Click()
{
    // With the band and its text both at left 0, a caret position in the text is also its distance
    // from the strip's left edge.
    setLeft(RTXContainer, 0);
    RTXContainer->show();
    setLeft(RichTextBox2, 0);
    RichTextBox2->show();
    // GetTCursX and GetTCursY ask whichever widget has the focus, so the preview text must hold it
    // to be the one measured.
    RichTextBox2->setFocus();
    RichTextBox2->moveCursor(QTextCursor::EndOfLine);
}

// The left of RichTextBox2 is the scroll position, and the nudges add up without a limit: from 0,
// two presses left on UpDown2 and one right on UpDown3 give -190.
void frmMakeAds::moveBandText(int pixels)
{
    RichTextBox2->move(RichTextBox2->x() + pixels, RichTextBox2->y());
}

void frmMakeAds::UpDown2_DownClick() { moveBandText(-100); }
void frmMakeAds::UpDown2_UpClick() { moveBandText(100); }
void frmMakeAds::UpDown3_DownClick() { moveBandText(-10); }
void frmMakeAds::UpDown3_UpClick() { moveBandText(10); }

void frmMakeAds::tmrCheckEndPoint_Timer() { setEndPointColours(Vb::Val(lblEndPoint->text()) == 0); }

// An end point of 0 counts as unset and turns the set button green and the clear button red; any
// other value gives both their normal face.
void frmMakeAds::setEndPointColours(bool unset)
{
    auto paint = [](QPushButton* b, const QColor& colour) {
        QPalette p = b->palette();
        p.setColor(QPalette::Button, colour);
        b->setPalette(p);
    };
    // Taken from the application's palette, since a button's own palette may still hold the green
    // or red of an earlier call.
    const QColor face = QApplication::palette().color(QPalette::Button);
    paint(cmdSetEndPoint, unset ? QColor(0, 255, 0) : face);
    paint(cmdClearEndPoint, unset ? QColor(255, 0, 0) : face);
}

// The speed fills two columns of the layout text: -9 to 10.
void frmMakeAds::txtScrollSpeed_LostFocus()
{
    double speed = Vb::Val(txtScrollSpeed->text());
    // Too high a speed falls back to 2, not to 10, while too low a speed stops at -9: 15 becomes 2
    // and -12 becomes -9. The box is rewritten only when its value is replaced.
    if (speed == 0 || speed > 10) {
        speed = 2;
        txtScrollSpeed->setText(QStringLiteral("2"));
    } else if (speed < -9) {
        speed = -9;
        txtScrollSpeed->setText(QStringLiteral("-9"));
    }
    Settings.news.CaptionScrollSpeed = Vb::toInteger(Vb::roundHalfEven(speed));
}

// --- Colour texts and the caret ---

QString frmMakeAds::rgbtohex(qint32 r, qint32 g, qint32 b)
{
    // Padding keeps two digits per colour: 255, 8, 0 gives #FF0800. Values must lie in 0 to 255,
    // since 256 would already take three digits.
    auto hex = [](qint32 v) { return QString::number(v, 16).toUpper().rightJustified(2, QLatin1Char('0')); };
    return QLatin1Char('#') + hex(r) + hex(g) + hex(b);
}

QString frmMakeAds::hextorgb(const QString& HexColor, qint32& r, qint32& g, qint32& b)
{
    // Empty text is no error: the result is empty and r, g and b keep their values.
    if (HexColor.isEmpty()) return {};
    auto byte = [&](int at) {
        bool ok = false;
        const QString pair = HexColor.mid(at, 2);
        const int value = pair.toInt(&ok, 16);
        // toInt would accept a sign, so "+F" would pass as 15 without this test. The size test
        // catches text that ends too early.
        if (!ok || pair.size() != 2 || pair.startsWith(QLatin1Char('-')) || pair.startsWith(QLatin1Char('+')))
            raiseError(Err::TypeMismatch);
        return value;
    };
    // All three pairs are read before any result is written, so an error leaves r, g and b
    // untouched. Reading starts at 1 to skip the leading character: #FF0800 gives "255,8,0".
    const qint32 red = byte(1), green = byte(3), blue = byte(5);
    r = red;
    g = green;
    b = blue;
    return QStringLiteral("%1,%2,%3").arg(r).arg(g).arg(b);
}

int frmMakeAds::GetTCursX() const
{
    // Gives 0 when no widget of the application has the focus, which a caller can't tell from a
    // caret at the left edge.
    const QWidget* holder = QApplication::focusWidget();
    return holder ? holder->inputMethodQuery(Qt::ImCursorRectangle).toRect().x() : 0;
}

int frmMakeAds::GetTCursY() const
{
    const QWidget* holder = QApplication::focusWidget();
    return holder ? holder->inputMethodQuery(Qt::ImCursorRectangle).toRect().y() : 0;
}
