/*
 * Builds and wires the window in which a banner picture is composed from a background and nine
 * text layers. The constructor creates the controls at fixed positions and then connects them, and
 * Form_Load fills in starting values, paints, shows the window and loads the font lists last.
 * Changes to the controls lead to WriteAgain directly or go through a handler. Code that sets many
 * controls at once raises m_quiet first and lowers it afterwards. Answers from shared dialogs come
 * back through callbacks that look the window up by name.
 */
#include "frmPainter.h"

#include "PainterRecord.h"
#include "PainterWidgets.h"
#include "core/AppGlobals.h"
#include "core/Forms.h"
#include "platform/ErrorTrap.h"
#include "platform/SharedHelpers.h"
#include "ui/ControlColor.h"
#include "ui/Screenshot.h"
#include "ui/SharedFields.h"
#include "ui/WindowIcon.h"
#include "ui/frmColorPicker.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStackedWidget>

namespace {

constexpr int WindowWidth = 830;
constexpr int WindowHeight = 590;
constexpr int AreaTop = 8;
// Leaves room above the panels for the picture: at the standard height of 75 it covers 8 to 83,
// and the panels begin at 110.
constexpr int PanelsTop = 110;

// There is no layout manager here, so adjustSize gives the label the size its text needs at the
// given spot.
QLabel* label(const QString& text, QWidget* parent, int x, int y)
{
    auto* l = new QLabel(text, parent);
    l->move(x, y);
    l->adjustSize();
    return l;
}

// Returns the control with its own type, so creating, placing and storing it in a member fit in
// one expression. The position is relative to the control's parent.
template <typename Control> Control* placed(Control* control, int x, int y, int width, int height)
{
    control->setGeometry(x, y, width, height);
    return control;
}

// Looks the window up afresh on each call, because it is deleted on close and a kept pointer would
// dangle. Callers test the result for null before using it.
frmPainter* painter() { return Forms::find<frmPainter>(QLatin1String(frmPainter::WindowName)); }

}

// The controls must exist before connectHandlers uses their pointers. Building them first also
// means the starting texts and checks set in buildControls reach no handler.
frmPainter::frmPainter()
    : QWidget(nullptr, Qt::Window)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(WindowWidth, WindowHeight);
    buildControls();
    connectHandlers();
    Screenshot::attach(this, QStringLiteral("\\ad-painter.bmp"));
}

// The callbacks capture nothing and find the painter when they run, so registering once serves
// windows opened later too. A reply that arrives with no painter open does nothing.
void frmPainter::registerReplies()
{
    ReplyRoutes::setYesNo(QStringLiteral("14"), [](qint32&) {
        if (frmPainter* p = painter()) p->GA14();
    });
    ReplyRoutes::setYesNo(QStringLiteral("15"), [](qint32&) {
        if (frmPainter* p = painter()) p->GA15();
    });
    ReplyRoutes::setYesNo(QStringLiteral("16"), [](qint32&) {
        if (frmPainter* p = painter()) p->SaveItAll();
    });
    ColorPickRequest::setModeCall(QStringLiteral("CL1"), [] {
        if (frmPainter* p = painter()) p->WriteAgain();
    });
    ColorPickRequest::setModeCall(QStringLiteral("CL2"), [] {
        if (frmPainter* p = painter()) {
            p->CL2();
            p->WriteAgain();
        }
    });
    // The order matters: CL3 runs first, so that the repaint after it works from the state it
    // leaves.
    ColorPickRequest::setModeCall(QStringLiteral("CL3"), [] {
        if (frmPainter* p = painter()) {
            p->CL3();
            p->WriteAgain();
        }
    });
}

void frmPainter::buildControls()
{
    Picture1 = new PainterArea(this);
    Picture1->move(0, AreaTop);
    // A new QImage has undefined pixels, so it is filled before use. Its 800 x 75 size matches the
    // starting texts of Text2 and Text1 below.
    QImage start(800, 75, QImage::Format_RGB32);
    start.fill(Qt::white);
    Picture1->setPicture(start);

    fraEditor = placed(new QWidget(this), 8, PanelsTop, 570, 470);
    label(QStringLiteral("Select Layer :"), fraEditor, 0, 0);
    // Captions count from 1 while indexes count from 0: index 8 is "Layer 9", placed at 22 + 8 *
    // 24 = 214.
    for (int i = 0; i < Layers; ++i)
        OptLine[size_t(i)] = placed(
            new QRadioButton(QStringLiteral("Layer %1").arg(i + 1), fraEditor), 0, 22 + i * 24, 90, 22);
    OptLine[0]->setChecked(true);

    stackLayers = placed(new QStackedWidget(fraEditor), 100, 0, 466, 190);
    for (int i = 0; i < Layers; ++i)
        buildLayerPanel(i);

    // Radio buttons exclude each other among siblings, so the background options need a parent of
    // their own. Placed directly in fraEditor, they would join the layer buttons and choosing one
    // would clear the chosen layer.
    auto* background = placed(new QWidget(fraEditor), 100, 200, 466, 170);
    label(QStringLiteral("Select Option :"), background, 0, 0);
    Option1 = placed(new QRadioButton(QStringLiteral("Top to Bottom Gradient"), background), 0, 20, 200, 22);
    Option2 = placed(new QRadioButton(QStringLiteral("Left to Right Gradient"), background), 0, 44, 200, 22);
    Option3 = placed(new QRadioButton(QStringLiteral("Back Ground Pattern"), background), 0, 68, 200, 22);
    Option1->setChecked(true);
    label(QStringLiteral("Gradients"), background, 230, 0);
    Picture2 = placed(new PainterSwatch(background), 230, 22, 50, 24);
    Picture3 = placed(new PainterSwatch(background), 290, 22, 50, 24);
    label(QStringLiteral("(Click colors to change)"), background, 230, 50);
    label(QStringLiteral("Patterns"), background, 230, 76);
    Combo2 = placed(new QComboBox(background), 300, 72, 80, 24);
    Combo2->setToolTip(QStringLiteral("BackGrounds"));
    lblBGNO = new QLabel(QStringLiteral("1"), background);
    lblBGNO->hide();

    // Left edge of the right column. Its widest controls are 230, so they end at 820, inside the
    // window's 830.
    const int right = 590;
    label(QStringLiteral("Select Size :"), this, right, PanelsTop);
    Combo1 = placed(new QComboBox(this), right, PanelsTop + 20, 230, 24);
    Combo1->addItems({ QStringLiteral("140 x 75 (Left or Right Ad)"), QStringLiteral("540 x 75 (Middle Ad)"),
        QStringLiteral("800 x 75 (Single Ad)") });
    // Filling an empty combo box selects its first item. Clearing that lets a later choice of the
    // first size count as a change and reach Combo1_Click.
    Combo1->setCurrentIndex(-1);
    Combo1->setToolTip(QStringLiteral("Standard Sizes"));
    label(QStringLiteral("Height"), this, right, PanelsTop + 54);
    Text1 = placed(new QLineEdit(QStringLiteral("75"), this), right + 50, PanelsTop + 50, 60, 24);
    label(QStringLiteral("Width"), this, right, PanelsTop + 84);
    Text2 = placed(new QLineEdit(QStringLiteral("800"), this), right + 50, PanelsTop + 80, 60, 24);
    label(QStringLiteral("Pixels"), this, right + 116, PanelsTop + 68);
    Command2 = placed(new QPushButton(QStringLiteral("Apply"), this), right + 160, PanelsTop + 62, 70, 28);

    File1 = placed(new QListWidget(this), right, PanelsTop + 116, 230, 220);
    label(QStringLiteral("Save As :"), this, right, PanelsTop + 344);
    txtSaveFileName = placed(new QLineEdit(this), right + 60, PanelsTop + 340, 170, 24);
    cmdSave = placed(new QPushButton(QStringLiteral("Save"), this), right, PanelsTop + 372, 74, 28);
    cmdNew = placed(new QPushButton(QStringLiteral("New"), this), right + 78, PanelsTop + 372, 74, 28);
    cmdDelete = placed(new QPushButton(QStringLiteral("Delete"), this), right + 156, PanelsTop + 372, 74, 28);
    cmdDelete->setEnabled(false);
    Command3 = placed(new QPushButton(QStringLiteral("E&xit"), this), right + 156, PanelsTop + 420, 74, 28);
    // Stays disabled until FillFontLists ends, so it cannot be clicked while Form_Load processes
    // events.
    Command3->setEnabled(false);
    Label1 = new QLabel(this);
    Label1->hide();

    lblLoading = label(QStringLiteral("Loading..."), this, 8, WindowHeight - 24);
    PictureBar = placed(new QProgressBar(this), 80, WindowHeight - 26, 490, 20);
    lblLoading->hide();
    PictureBar->hide();
}

// The panel is created without a parent, and addWidget hands it to the stack. Calls must come in
// index order, because the page number in stackLayers is then the layer index.
void frmPainter::buildLayerPanel(int index)
{
    const auto i = size_t(index);
    auto* panel = new QWidget;
    picStack[i] = panel;
    label(QStringLiteral("Text :"), panel, 0, 4);
    CaptionText[i] = placed(new QLineEdit(panel), 90, 0, 340, 24);
    label(QStringLiteral("Font Settings :"), panel, 0, 36);
    FontNm[i] = placed(new QComboBox(panel), 90, 32, 200, 24);
    // Being editable lets the box show a font name before the list is filled, or one the list
    // lacks. NoInsert keeps typed names from being added as items.
    FontNm[i]->setEditable(true);
    FontNm[i]->setInsertPolicy(QComboBox::NoInsert);
    label(QStringLiteral("Size :"), panel, 300, 36);
    FontSz[i] = placed(new QLineEdit(panel), 340, 32, 50, 24);
    FontBl[i] = placed(new QCheckBox(QStringLiteral("Bold"), panel), 90, 64, 70, 22);
    FontIt[i] = placed(new QCheckBox(QStringLiteral("Italics"), panel), 160, 64, 80, 22);
    label(QStringLiteral("Color :"), panel, 250, 67);
    picFontColor[i] = placed(new PainterSwatch(panel), 300, 64, 50, 22);
    label(QStringLiteral("X :"), panel, 0, 102);
    XAxis[i] = placed(new QScrollBar(Qt::Horizontal, panel), 90, 100, 340, 18);
    label(QStringLiteral("Y :"), panel, 440, 0);
    YAxis[i] = placed(new QScrollBar(Qt::Vertical, panel), 442, 20, 18, 160);
    stackLayers->addWidget(panel);
}

// Text, check and scroll signals also fire when code sets a value, which is why bulk changes raise
// m_quiet. The loop index is captured by value, so each handler keeps its own layer.
void frmPainter::connectHandlers()
{
    const QString layerError = QStringLiteral("Error when changing a layer LYR");
    for (int i = 0; i < Layers; ++i) {
        const auto n = size_t(i);
        ErrorTrap::connect(
            CaptionText[n], &QLineEdit::textChanged, this, layerError, [this, i] { CaptionText_Change(i); });
        ErrorTrap::connect(
            FontSz[n], &QLineEdit::textChanged, this, layerError, [this, i] { FontSz_Change(i); });
        // The activated signal comes from a user's choice, not from items or text set in code, so
        // FillFontLists does not trigger it.
        ErrorTrap::connect(
            FontNm[n], &QComboBox::activated, this, layerError, [this, i] { FontNm_Click(i); });
        ErrorTrap::connect(FontBl[n], &QCheckBox::stateChanged, this, layerError, [this] { WriteAgain(); });
        ErrorTrap::connect(FontIt[n], &QCheckBox::stateChanged, this, layerError, [this] { WriteAgain(); });
        ErrorTrap::connect(XAxis[n], &QScrollBar::valueChanged, this, layerError, [this] { WriteAgain(); });
        ErrorTrap::connect(YAxis[n], &QScrollBar::valueChanged, this, layerError, [this] { WriteAgain(); });
        // Changing layers toggles two buttons, one off and one on. Acting on the one switched on
        // runs the handler once.
        ErrorTrap::connect(OptLine[n], &QRadioButton::toggled, this, layerError, [this, i](bool on) {
            if (on) OptLine_Click(i);
        });
        ErrorTrap::connect(
            picFontColor[n], &PainterSwatch::clicked, this, layerError, [this, i] { picFontColor_Click(i); });
    }
    const QString backgroundError = QStringLiteral("Error when changing the background BGR");
    for (QRadioButton* option : { Option1, Option2, Option3 })
        ErrorTrap::connect(option, &QRadioButton::toggled, this, backgroundError, [this](bool on) {
            if (on) WriteAgain();
        });
    ErrorTrap::connect(
        Combo2, &QComboBox::currentIndexChanged, this, backgroundError, [this] { Combo2_Click(); });
    ErrorTrap::connect(
        Picture2, &PainterSwatch::clicked, this, backgroundError, [this] { Picture2_Click(); });
    ErrorTrap::connect(
        Picture3, &PainterSwatch::clicked, this, backgroundError, [this] { Picture3_Click(); });

    const QString sizeError = QStringLiteral("Error when setting the size SIZ");
    // An index of -1 means that no size is selected, so there is nothing to apply.
    ErrorTrap::connect(Combo1, &QComboBox::currentIndexChanged, this, sizeError, [this](int index) {
        if (index >= 0) Combo1_Click();
    });
    ErrorTrap::connect(Command2, &QPushButton::clicked, this, sizeError, [this] { Command2_Click(); });

    // A click opens the file, also the one already chosen; the keys open
    // each file they move to.
    const QString openError = QStringLiteral("Error when opening the picture OPN");
    // A mouse press changes the row while the button is still down, so it is skipped here and
    // itemClicked opens the file once. Row -1 means no current row.
    ErrorTrap::connect(File1, &QListWidget::currentRowChanged, this, openError, [this](int row) {
        if (row >= 0 && QGuiApplication::mouseButtons() == Qt::NoButton) File1_Click();
    });
    ErrorTrap::connect(File1, &QListWidget::itemClicked, this, openError, [this] { File1_Click(); });
    ErrorTrap::connect(cmdSave, &QPushButton::clicked, this,
        QStringLiteral("Error when saving the picture SAV"), [this] { cmdSave_Click(); });
    ErrorTrap::connect(
        cmdNew, &QPushButton::clicked, this, QStringLiteral("Error NEW"), [this] { cmdNew_Click(); });
    ErrorTrap::connect(
        cmdDelete, &QPushButton::clicked, this, QStringLiteral("Error DEL"), [this] { cmdDelete_Click(); });
    ErrorTrap::connect(
        Command3, &QPushButton::clicked, this, QStringLiteral("Error EXT"), [this] { Command3_Click(); });
    ErrorTrap::connect(Picture1, &PainterArea::mouseReleased, this,
        QStringLiteral("Error when placing a layer PLC"), [this](QPointF at) { Picture1_MouseUp(at); });
}

void frmPainter::Form_Load()
{
    // Adding the first item to Combo2 already changes its index and fires its handler, so quiet
    // starts before the loop.
    ++m_quiet;
    for (int n = 1; n <= 100; ++n)
        Combo2->addItem(QString::number(n));
    Combo2->setCurrentIndex(0);
    lblBGNO->setText(QStringLiteral("1"));
    setWindowTitle(App.EditionDisplayName + QStringLiteral(" - Painter"));
    IconMain::SetIcon(this, QStringLiteral("AAA"), false);
    stackLayers->setCurrentIndex(0);
    refreshFileList();
    ClearLayers();
    setRanges(Picture1->picture().width(), Picture1->picture().height());
    centrePicture();
    --m_quiet;
    GradientFrom = SplitColour(ControlColor::backColor(Picture2));
    GradientTo = SplitColour(ControlColor::backColor(Picture3));
    // Runs after m_quiet is lowered, so one painting covers the whole setup.
    WriteAgain();

    show();
    // Lets the window appear before the font lists are filled.
    QApplication::processEvents();
    FillFontLists();
}

// Names are appended without clearing the boxes, so a second call would list them twice.
void frmPainter::FillFontLists()
{
    lblLoading->show();
    PictureBar->show();
    PictureBar->setRange(0, Layers);
    const QStringList names = FontNames.mid(0, int(FontCount));
    for (int i = 0; i < Layers; ++i) {
        QComboBox* box = FontNm[size_t(i)];
        // Adding items to an empty box selects the first one and overwrites the edit text. Saving
        // and restoring it keeps a name such as "Arial" in place.
        const QString shown = box->currentText();
        box->addItems(names);
        box->setEditText(shown);
        PictureBar->setValue(i + 1);
    }
    PictureBar->hide();
    lblLoading->hide();
    Command3->setEnabled(true);
}

// Resets the layers and gradient colours but leaves the background option, pattern and picture
// size alone. It does not repaint, so the caller does that. Since m_quiet is a counter, a call
// from Form_Load takes it from 1 to 2 and back to 1, still quiet.
void frmPainter::ClearLayers()
{
    ++m_quiet;
    for (int i = 0; i < Layers; ++i) {
        const auto n = size_t(i);
        CaptionText[n]->setText(QString());
        XAxis[n]->setValue(0);
        YAxis[n]->setValue(0);
        FontNm[n]->setEditText(QStringLiteral("Arial"));
        FontSz[n]->setText(QStringLiteral("18"));
        FontBl[n]->setChecked(false);
        FontIt[n]->setChecked(false);
        ControlColor::setBackColor(picFontColor[n], 0);
    }
    ControlColor::setBackColor(Picture2, 255);
    ControlColor::setBackColor(Picture3, 65535);
    // Same numbers as the swatches above, so the fields and the colours shown agree.
    GradientFrom = SplitColour(255);
    GradientTo = SplitColour(65535);
    --m_quiet;
}

const QImage& frmPainter::picture() const { return Picture1->picture(); }

// isHidden reflects the panel's own setting, so this is true even before the window itself is
// shown, when isVisible would be false.
bool frmPainter::editorShown() const { return !fraEditor->isHidden(); }

void frmPainter::showEditor(bool shown) { fraEditor->setVisible(shown); }

// An 800 wide area lands at (830 - 800) / 2 = 15. One wider than the window gets a negative x and
// is cut on both sides. Call it again whenever the area's width changes.
void frmPainter::centrePicture() { Picture1->move((width() - Picture1->width()) / 2, AreaTop); }

// An 800 x 75 picture gives X 0 to 800 and Y 0 to 75. Shrinking a range pulls a larger value down
// to the new maximum, which fires valueChanged and so WriteAgain.
void frmPainter::setRanges(int width, int height)
{
    // The project keeps positions in 16 bits, whatever size a picture opened has.
    for (int i = 0; i < Layers; ++i) {
        XAxis[size_t(i)]->setRange(0, std::min(width, 32767));
        YAxis[size_t(i)]->setRange(0, std::min(height, 32767));
    }
}
