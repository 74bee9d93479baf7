/*
 * Builds the strip ad builder window, connects its controls to their handlers and fits it to the
 * output picture. The constructor creates the widgets and then the connections; Form_Load later
 * sets the ranges that depend on the resolution and starts the timers, one of which runs the first
 * preview. The strip preview is a tree of nested widgets placed in output coordinates, with the
 * control panel above it. Some state lives in the widgets themselves: the colours are kept as text
 * in hidden labels, which a timer compares with their last known values.
 */
#include "frmMakeAds.h"

#include "AdRequests.h"
#include "AdTextBand.h"
#include "core/AppGlobals.h"
#include "core/Forms.h"
#include "core/Settings.h"
#include "core/StartUp.h"
#include "frmMakeAdsControls.h"
#include "render/AnimatedGif.h"
#include "platform/ErrorTrap.h"
#include "render/FlashMovie.h"
#include "platform/VbValue.h"
#include "ui/ControlColor.h"
#include "ui/SharedFields.h"
#include "ui/VirtualKey.h"
#include "ui/frmLoading.h"

#include <algorithm>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QSlider>
#include <QTabWidget>
#include <QTimer>

namespace {

// The Windows key code for Enter, which RichTextBox1_KeyDown is given in place of Qt's own key
// value.
constexpr int VirtualKeyReturn = 13;

QPushButton* button(const QString& caption, QWidget* parent) { return new QPushButton(caption, parent); }

// The minimum width keeps a row steady while its number grows from one digit to three.
QLabel* valueLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setMinimumWidth(40);
    return label;
}

// A caption that keeps its whole text however the row is squeezed.
QLabel* caption(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    return label;
}

// The page value is the jump for Page Up, Page Down or a click beside the handle; the arrow keys
// move by 1.
QSlider* slider(Qt::Orientation orientation, int low, int high, int page, QWidget* parent)
{
    auto* s = new QSlider(orientation, parent);
    s->setRange(low, high);
    s->setSingleStep(1);
    s->setPageStep(page);
    return s;
}

// Starts hidden and horizontal. placeGuideLines shows the lines that suit the resolution and turns
// the upright ones.
QFrame* guideLine(QWidget* parent)
{
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->hide();
    return line;
}

}

// build has to run first, since connectHandlers uses the widgets it creates. Values that depend on
// the output picture wait for Form_Load.
frmMakeAds::frmMakeAds()
{
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QLatin1String(WindowName));
    setWindowFlag(Qt::Window);
    build();
    connectHandlers();
}

frmMakeAds::~frmMakeAds() = default;

// Creates the preview before the panel, because among sibling widgets Qt stacks the later one on
// top; the controls therefore stay reachable if the two overlap.
void frmMakeAds::build()
{
    // The window is the output picture at its own scale: the strip preview
    // stands where the strip stands on the output, below the controls (the
    // strip's top is never above 320).
    buildPreview();
    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("panel"));
    panel->setAutoFillBackground(true);
    // Ends at 318, two pixels above the highest strip top of 320.
    panel->setGeometry(0, 0, 760, 318);
    SSTab1 = new QTabWidget(panel);
    SSTab1->addTab(buildGraphicTab(), QStringLiteral("Graphic"));
    SSTab1->addTab(buildTextTab(), QStringLiteral("Scroll Text"));
    SSTab1->addTab(buildPositionTab(), QStringLiteral("Positioning"));

    lblAdname = new QLabel(panel);
    txtScrollSpeed = new QLineEdit(panel);
    txtScrollSpeed->setMaximumWidth(50);
    cmdPreview = button(QStringLiteral("&Preview"), panel);
    Command4 = button(QStringLiteral("&Save"), panel);
    Command13 = button(QStringLiteral("S&top"), panel);
    Command14 = button(QStringLiteral("E&xit"), panel);
    // This label and lblutfcolor hold values rather than show them. They stay hidden, and
    // CaptionWatch_Timer reacts when their text changes.
    lblBackColor = new QLabel(panel);
    lblBackColor->hide();
    lblutfcolor = new QLabel(QStringLiteral("0"), panel);
    lblutfcolor->hide();

    auto* outer = new QGridLayout(panel);
    outer->setContentsMargins(4, 4, 4, 4);
    auto* nameRow = new QHBoxLayout;
    nameRow->addWidget(new QLabel(QStringLiteral("Ad Name :  "), panel));
    nameRow->addWidget(lblAdname, 1);
    nameRow->addWidget(new QLabel(QStringLiteral("Scroll Speed"), panel));
    nameRow->addWidget(txtScrollSpeed);
    nameRow->addWidget(new QLabel(QStringLiteral("From  -9 to 10"), panel));
    outer->addLayout(nameRow, 0, 0, 1, 2);
    outer->addWidget(SSTab1, 1, 0);
    auto* buttons = new QVBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*> { cmdPreview, Command4, Command13, Command14 })
        buttons->addWidget(w);
    buttons->addStretch();
    outer->addLayout(buttons, 1, 1);

    // The timers are only created here. Form_Load starts Timer2, tmrCheckEndPoint and
    // tmrCaptionWatch; Timer1 gets no interval at this point.
    Timer1 = new QTimer(this);
    Timer2 = new QTimer(this);
    // Fires once, 200 ms after Form_Load starts it, to draw the first preview.
    Timer2->setSingleShot(true);
    Timer2->setInterval(200);
    tmrCheckEndPoint = new QTimer(this);
    tmrCheckEndPoint->setInterval(3000);
    tmrForSWFBanners = new QTimer(this);
    tmrForSWFBanners->setInterval(100);
    tmrCaptionWatch = new QTimer(this);
    tmrCaptionWatch->setInterval(100);

    // The text box's context menu. Its actions run the same handlers as the matching buttons, so a
    // change to such a handler affects both.
    mnuMatter = new QMenu(this);
    mnuBold = mnuMatter->addAction(QStringLiteral("Bold"));
    mnuItal = mnuMatter->addAction(QStringLiteral("Italics"));
    mnuUnd = mnuMatter->addAction(QStringLiteral("Underline"));
    mnuMatter->addSeparator();
    mnuFontColor = mnuMatter->addAction(QStringLiteral("Change Font Color"));
    mnuBGColor = mnuMatter->addAction(QStringLiteral("Change Background Color"));
    mnuMatter->addSeparator();
    mnuRef = mnuMatter->addAction(QStringLiteral("Refresh"));
    mnuPlay = mnuMatter->addAction(QStringLiteral("Play"));
    mnuStop = mnuMatter->addAction(QStringLiteral("Stop"));
}

QWidget* frmMakeAds::buildGraphicTab()
{
    // Created without a parent because addTab in build takes ownership; the other two tab pages do
    // the same.
    auto* tab = new QWidget;
    Label1 = new QLabel(QStringLiteral("Placement Box"), tab);
    Label4 = new QLabel(QStringLiteral("Click positions to Add Image"), tab);
    const char* const placements[] = { "H=75  W=140", "H=75  W=520", "H=75  W=140" };
    // Widths on the tab, not to the scale of the captions: the box marked 520 is drawn 300 wide
    // and those marked 140 are drawn 96 wide. Both arrays have three entries, so P1 may not hold
    // more than three boxes.
    const int placementWidths[] = { 96, 300, 96 };
    auto* boxes = new QHBoxLayout;
    for (size_t i = 0; i < P1.size(); ++i) {
        P1[i] = new QFrame(tab);
        P1[i]->setFrameShape(QFrame::Box);
        P1[i]->setFixedSize(placementWidths[i], 30);
        P1[i]->setCursor(Qt::PointingHandCursor);
        // The caption is a child lying over most of its box and receives the mouse presses there,
        // so eventFilter has to watch both widgets.
        lblPlacement[i] = new QLabel(QLatin1String(placements[i]), P1[i]);
        lblPlacement[i]->setGeometry(2, 6, placementWidths[i] - 4, 18);
        lblPlacement[i]->setAlignment(Qt::AlignCenter);
        Check1[i] = new QCheckBox(QStringLiteral("Pic%1").arg(i + 1), tab);
        Check1[i]->hide();
        boxes->addWidget(P1[i]);
    }
    boxes->addStretch();
    MSFlexGrid1 = new AdGraphicsGrid(tab);
    UpDown1 = new AdUpDown(Qt::Vertical, tab);
    cmdAddJPG = button(QStringLiteral("+ Swf Gif Bmp Jpg"), tab);
    Command11 = button(QStringLiteral("+ Png Tga"), tab);
    cmdDel = button(QStringLiteral("- Remove"), tab);
    cmdDel->setEnabled(false);
    CmdEdit = button(QStringLiteral("Edit"), tab);
    CmdEdit->setEnabled(false);
    Command9 = button(QStringLiteral("Painter"), tab);
    chkOverlap = new QCheckBox(QStringLiteral("Use as Overlap Box"), tab);
    sldAlphaG = slider(Qt::Horizontal, 1, 255, 4, tab);
    sldAlphaG->setValue(16);
    lblAlphaG = valueLabel(QStringLiteral("0"), tab);

    auto* grid = new QGridLayout(tab);
    grid->addWidget(Label1, 0, 0);
    grid->addWidget(Label4, 0, 1, 1, 2);
    grid->addLayout(boxes, 1, 0, 1, 3);
    grid->addWidget(MSFlexGrid1, 2, 0, 4, 2);
    grid->addWidget(UpDown1, 2, 2);
    grid->addWidget(cmdAddJPG, 2, 3);
    grid->addWidget(Command11, 3, 3);
    grid->addWidget(cmdDel, 4, 3);
    grid->addWidget(CmdEdit, 5, 3);
    grid->addWidget(Command9, 6, 0);
    grid->addWidget(chkOverlap, 6, 1);
    grid->addWidget(new QLabel(QStringLiteral("Graphic Transparency"), tab), 7, 0);
    grid->addWidget(sldAlphaG, 7, 1, 1, 2);
    grid->addWidget(lblAlphaG, 7, 3);
    return tab;
}

QWidget* frmMakeAds::buildTextTab()
{
    auto* tab = new QWidget;
    RichTextBox1 = new RichTextBox(tab);
    RichTextBox1->setMinimumHeight(60);
    // With this policy a right click sends customContextMenuRequested, which connectHandlers uses
    // to open mnuMatter.
    RichTextBox1->setContextMenuPolicy(Qt::CustomContextMenu);
    // A child of the text box and in no layout, so it moves and hides along with that box.
    txtUNICODE = new QLineEdit(RichTextBox1);
    txtUNICODE->hide();
    chkUnicode = new QCheckBox(QStringLiteral("Use UTF"), tab);
    chkUseJPGSCROLL = new QCheckBox(QStringLiteral("Use JPG Scroll for Text"), tab);
    lblJPGSCROLL = new QLabel(tab);
    cmdSelectJPGSCROLL = button(QStringLiteral("Select"), tab);
    cmdSelectJPGSCROLL->setEnabled(false);
    Label14 = new QLabel(QStringLiteral("Type SampleText"), tab);
    fraFormat = new QFrame(tab);
    cmbFont = new QComboBox(fraFormat);
    // Has to come before the lineEdit call below: a combo box that is not editable has no line
    // edit and returns null.
    cmbFont->setEditable(true);
    cmbFont->setMinimumWidth(130);
    // The layout text holds 36 characters of font name.
    cmbFont->lineEdit()->setMaxLength(36);
    // The slider starts at its low end, 4, which is the number the label beside it shows at first.
    Slider1 = slider(Qt::Horizontal, 4, 72, 4, fraFormat);
    Slider1->setMinimumWidth(90);
    lblFontSize = valueLabel(QStringLiteral("4"), fraFormat);
    Command1 = button(QStringLiteral("B"), fraFormat);
    Command2 = button(QStringLiteral("I"), fraFormat);
    Command3 = button(QStringLiteral("U"), fraFormat);
    Command6 = button(QStringLiteral("Font Color"), fraFormat);
    Command7 = button(QStringLiteral("BG Color"), fraFormat);
    Command8 = button(QStringLiteral("Insert Pic"), fraFormat);
    for (QPushButton* style : { Command1, Command2, Command3 })
        style->setFixedWidth(30);
    auto* format = new QHBoxLayout(fraFormat);
    format->setContentsMargins(0, 0, 0, 0);
    for (QWidget* w : std::initializer_list<QWidget*> {
             cmbFont, Slider1, lblFontSize, Command1, Command2, Command3, Command6, Command7, Command8 })
        format->addWidget(w);
    Check2 = new QCheckBox(QStringLiteral("Transparent BG"), tab);
    Command5 = button(QStringLiteral("Refresh"), tab);
    cmdPlayScroll = button(QStringLiteral("Show"), tab);
    cmdStopScroll = button(QStringLiteral("Stop"), tab);
    fraEndPoint = new QFrame(tab);
    fraEndPoint->setFrameShape(QFrame::StyledPanel);
    Command10 = button(QStringLiteral("G  E  T"), fraEndPoint);
    UpDown2 = new AdUpDown(Qt::Horizontal, fraEndPoint);
    UpDown3 = new AdUpDown(Qt::Horizontal, fraEndPoint);
    cmdSetEndPoint = button(QStringLiteral("Set"), fraEndPoint);
    cmdClearEndPoint = button(QStringLiteral("Clear"), fraEndPoint);
    lblEndPoint = valueLabel(QStringLiteral("0"), fraEndPoint);
    auto* endPointFrame = new QVBoxLayout(fraEndPoint);
    endPointFrame->setContentsMargins(4, 2, 4, 2);
    endPointFrame->setSpacing(0);
    endPointFrame->addWidget(caption(QStringLiteral("Set Width - EndPoint"), fraEndPoint));
    auto* endPoint = new QHBoxLayout;
    endPointFrame->addLayout(endPoint);
    endPoint->addWidget(Command10);
    endPoint->addWidget(caption(QStringLiteral("Move 100"), fraEndPoint));
    endPoint->addWidget(UpDown2);
    endPoint->addWidget(caption(QStringLiteral("Move 10"), fraEndPoint));
    endPoint->addWidget(UpDown3);
    endPoint->addWidget(cmdSetEndPoint);
    endPoint->addWidget(cmdClearEndPoint);
    endPoint->addWidget(lblEndPoint);
    sldAlphaT = slider(Qt::Horizontal, 1, 255, 4, tab);
    sldAlphaT->setValue(16);
    lblAlphaT = valueLabel(QStringLiteral("0"), tab);
    Label17 = new QLabel(tab);
    Label17->hide();
    picClipboard = new QLabel(tab);
    picClipboard->hide();

    auto* grid = new QGridLayout(tab);
    grid->addWidget(fraFormat, 0, 0, 1, 5);
    grid->addWidget(RichTextBox1, 1, 0, 1, 5);
    grid->addWidget(chkUnicode, 2, 0);
    grid->addWidget(Label14, 2, 1);
    auto* jpg = new QHBoxLayout;
    jpg->addWidget(chkUseJPGSCROLL);
    jpg->addWidget(lblJPGSCROLL, 1);
    jpg->addWidget(cmdSelectJPGSCROLL);
    grid->addLayout(jpg, 2, 2, 1, 3);
    grid->addWidget(Check2, 3, 0);
    grid->addWidget(Command5, 3, 1);
    grid->addWidget(cmdPlayScroll, 3, 2);
    grid->addWidget(cmdStopScroll, 3, 3);
    grid->addWidget(fraEndPoint, 4, 0, 1, 5);
    grid->addWidget(new QLabel(QStringLiteral("Text Transparency"), tab), 5, 0);
    grid->addWidget(sldAlphaT, 5, 1, 1, 3);
    grid->addWidget(lblAlphaT, 5, 4);
    return tab;
}

QWidget* frmMakeAds::buildPositionTab()
{
    auto* tab = new QWidget;
    // Starts at 320, so the strip cannot be moved up under the control panel. The upper limits on
    // this tab are first values: Form_Load replaces them for seven of the eight sliders, while
    // Slider9 keeps its 250.
    Slider5 = slider(Qt::Vertical, 320, 576, 1, tab);
    lblScrollLevel = valueLabel(QStringLiteral("0"), tab);
    Slider6 = slider(Qt::Horizontal, 0, 720, 1, tab);
    lblScLeft = valueLabel(QStringLiteral("0"), tab);
    Slider7 = slider(Qt::Horizontal, 100, 720, 1, tab);
    lblScWidth = valueLabel(QStringLiteral("0"), tab);
    Slider8 = slider(Qt::Vertical, 5, 250, 1, tab);
    lblScrollBoxHeight = valueLabel(QStringLiteral("0"), tab);
    Slider2 = slider(Qt::Vertical, 0, 576, 1, tab);
    Label5 = valueLabel(QStringLiteral("0"), tab);
    Slider9 = slider(Qt::Vertical, 0, 250, 1, tab);
    lblTextBoxHeight = valueLabel(QStringLiteral("0"), tab);
    Slider3 = slider(Qt::Vertical, 0, 576, 1, tab);
    Label6 = valueLabel(QStringLiteral("0"), tab);
    Slider4 = slider(Qt::Vertical, 0, 576, 1, tab);
    labelHeight = valueLabel(QStringLiteral("0"), tab);
    // Vertical sliders grow downwards, as positions on the picture do.
    for (QSlider* vertical : { Slider5, Slider8, Slider2, Slider9, Slider3, Slider4 })
        vertical->setInvertedAppearance(true);
    cdmSetDefPos = button(QStringLiteral("Set Positions as Default"), tab);

    auto* grid = new QGridLayout(tab);
    // Each entry becomes one column of the grid with the caption on top, the slider below it and
    // its value at the bottom. A new position control needs an entry here as well as its slider
    // and label.
    const std::tuple<const char*, QSlider*, QLabel*> rows[]
        = { { "Scroll Top", Slider5, lblScrollLevel }, { "Scroll Left", Slider6, lblScLeft },
              { "Scroll Width", Slider7, lblScWidth }, { "Scroll Height", Slider8, lblScrollBoxHeight },
              { "Text Top", Slider2, Label5 }, { "Text Height", Slider9, lblTextBoxHeight },
              { "Graphic Top", Slider3, Label6 }, { "Graphic Height", Slider4, labelHeight } };
    int column = 0;
    for (const auto& [caption, s, label] : rows) {
        grid->addWidget(new QLabel(QLatin1String(caption), tab), 0, column);
        grid->addWidget(s, 1, column);
        grid->addWidget(label, 2, column);
        ++column;
    }
    grid->addWidget(cdmSetDefPos, 3, 0, 1, 3);
    return tab;
}

// Nests the preview as strip, then text container, then text box. Moving the strip carries
// everything with it, and Qt clips each child to its parent, so text reaching beyond RTXContainer
// is not drawn.
void frmMakeAds::buildPreview()
{
    CrwBox2003 = new QFrame(this);
    CrwBox2003->setObjectName(QStringLiteral("CrwBox2003"));
    CrwBox2003->setAutoFillBackground(true);
    for (size_t i = 0; i < xpic4.size(); ++i) {
        xpic4[i] = new QLabel(CrwBox2003);
        // A picture larger than its box keeps its top left corner in view and loses the right and
        // bottom parts.
        xpic4[i]->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        // A child widget lets its parent show through unless it fills its own background, so a box
        // colour needs this.
        xpic4[i]->setAutoFillBackground(true);
        xpic4[i]->hide();
        AniGIF1[i] = new AnimatedGif(CrwBox2003);
        AniGIF1[i]->hide();
    }
    ShockwaveFlash1 = new FlashMovie(CrwBox2003);
    // Stopped while hidden, so the movie does not run before a graphic calls for it.
    ShockwaveFlash1->setPlaying(false);
    ShockwaveFlash1->hide();
    picPng = new QLabel(CrwBox2003);
    picPng->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    picPng->hide();
    picJPG = new QLabel(CrwBox2003);
    picJPG->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    picJPG->hide();
    RTXContainer = new QFrame(CrwBox2003);
    RTXContainer->setObjectName(QStringLiteral("RTXContainer"));
    RTXContainer->setAutoFillBackground(true);
    RichTextBox2 = new AdBandTextBox(RTXContainer);
    RichTextBox2->setGeometry(0, 0, AdTextBand::TextWidth, 50);
    RTXContainer->resize(800, 50);
    // A first size and place. Form_Load takes the width into account when it sizes the window.
    CrwBox2003->setGeometry(0, 320, 800, 100);
    Line4 = guideLine(this);
    Line5 = guideLine(this);
    Line8 = guideLine(this);
    Line10 = guideLine(this);
    Line11 = guideLine(this);
}

void frmMakeAds::connectHandlers()
{
    const QString trap = QStringLiteral("Error in Ad Builder");
    // The helper may capture by reference because it is used within this method. The handler it
    // connects lives on, so that one copies the member pointer; a reference would dangle after the
    // return.
    auto click = [&](QAbstractButton* b, void (frmMakeAds::*handler)()) {
        ErrorTrap::connect(b, &QAbstractButton::clicked, this, trap, [this, handler] { (this->*handler)(); });
    };
    click(cmdPreview, &frmMakeAds::cmdPreview_Click);
    click(Command4, &frmMakeAds::Command4_Click);
    click(cdmSetDefPos, &frmMakeAds::cdmSetDefPos_Click);
    click(cmdAddJPG, &frmMakeAds::cmdAddJPG_Click);
    click(Command11, &frmMakeAds::Command11_Click);
    click(cmdDel, &frmMakeAds::cmdDel_Click);
    click(CmdEdit, &frmMakeAds::CmdEdit_Click);
    click(Command9, &frmMakeAds::Command9_Click);
    click(cmdSelectJPGSCROLL, &frmMakeAds::cmdSelectJPGSCROLL_Click);
    click(Command1, &frmMakeAds::Command1_Click);
    click(Command2, &frmMakeAds::Command2_Click);
    click(Command3, &frmMakeAds::Command3_Click);
    click(Command6, &frmMakeAds::Command6_Click);
    click(Command7, &frmMakeAds::Command7_Click);
    click(Command8, &frmMakeAds::Command8_Click);
    click(Command13, &frmMakeAds::Command13_Click);
    click(Command14, &frmMakeAds::Command14_Click);
    click(cmdPlayScroll, &frmMakeAds::cmdPlayScroll_Click);
    click(Command5, &frmMakeAds::Command5_Click);
    click(cmdSetEndPoint, &frmMakeAds::cmdSetEndPoint_Click);
    click(cmdClearEndPoint, &frmMakeAds::cmdClearEndPoint_Click);
    click(cmdStopScroll, &frmMakeAds::cmdStopScroll_Click);
    click(Command10, &frmMakeAds::Command10_Click);
    // A check box's action runs on every change of its tick, the ad library's too.
    auto tick = [&](QCheckBox* box, void (frmMakeAds::*handler)()) {
        // Uses toggled rather than clicked, so setChecked from code counts too: when the new-ad
        // window unticks chkUnicode, chkUnicode_Click runs if the box was ticked.
        ErrorTrap::connect(box, &QCheckBox::toggled, this, trap, [this, handler] { (this->*handler)(); });
    };
    tick(chkOverlap, &frmMakeAds::chkOverlap_Click);
    tick(chkUnicode, &frmMakeAds::chkUnicode_Click);
    tick(chkUseJPGSCROLL, &frmMakeAds::chkUseJPGSCROLL_Click);

    // Takes the down handler first and the up handler second. Both have the same type, so swapped
    // arguments would compile and reverse the arrows.
    auto arrows = [&](AdUpDown* upDown, void (frmMakeAds::*down)(), void (frmMakeAds::*up)()) {
        ErrorTrap::connect(upDown, &AdUpDown::DownClick, this, trap, [this, down] { (this->*down)(); });
        ErrorTrap::connect(upDown, &AdUpDown::UpClick, this, trap, [this, up] { (this->*up)(); });
    };
    arrows(UpDown1, &frmMakeAds::UpDown1_DownClick, &frmMakeAds::UpDown1_UpClick);
    arrows(UpDown2, &frmMakeAds::UpDown2_DownClick, &frmMakeAds::UpDown2_UpClick);
    arrows(UpDown3, &frmMakeAds::UpDown3_DownClick, &frmMakeAds::UpDown3_UpClick);

    auto action = [&](QAction* item, void (frmMakeAds::*handler)()) {
        ErrorTrap::connect(item, &QAction::triggered, this, trap, [this, handler] { (this->*handler)(); });
    };
    action(mnuBold, &frmMakeAds::Command1_Click);
    action(mnuItal, &frmMakeAds::Command2_Click);
    action(mnuUnd, &frmMakeAds::Command3_Click);
    action(mnuFontColor, &frmMakeAds::Command6_Click);
    action(mnuBGColor, &frmMakeAds::Command7_Click);
    action(mnuRef, &frmMakeAds::Command5_Click);
    action(mnuPlay, &frmMakeAds::cmdPlayScroll_Click);
    action(mnuStop, &frmMakeAds::cmdStopScroll_Click);

    // textActivated reports a choice by the user; setCurrentText from code, as in the new-ad
    // window, does not run cmbFont_Click.
    ErrorTrap::connect(cmbFont, &QComboBox::textActivated, this, trap, [this] { cmbFont_Click(); });
    // Unlike the font box's signal, textChanged also answers setText, so text put in by code runs
    // txtUNICODE_Change as well.
    ErrorTrap::connect(txtUNICODE, &QLineEdit::textChanged, this, trap, [this] { txtUNICODE_Change(); });
    ErrorTrap::connect(MSFlexGrid1, &QTableWidget::cellClicked, this, trap, [this] { MSFlexGrid1_Click(); });
    ErrorTrap::connect(
        MSFlexGrid1, &QTableWidget::cellDoubleClicked, this, trap, [this] { MSFlexGrid1_DblClick(); });
    ErrorTrap::connect(RichTextBox1, &QWidget::customContextMenuRequested, this, trap,
        [this](const QPoint& at) { mnuMatter->popup(RichTextBox1->mapToGlobal(at)); });

    ErrorTrap::connect(Timer1, &QTimer::timeout, this, trap, [this] { Timer1_Timer(); });
    ErrorTrap::connect(Timer2, &QTimer::timeout, this, trap, [this] { Timer2_Timer(); });
    ErrorTrap::connect(tmrCheckEndPoint, &QTimer::timeout, this, trap, [this] { tmrCheckEndPoint_Timer(); });
    ErrorTrap::connect(tmrForSWFBanners, &QTimer::timeout, this, trap, [this] { tmrForSWFBanners_Timer(); });
    ErrorTrap::connect(tmrCaptionWatch, &QTimer::timeout, this, trap, [this] { CaptionWatch_Timer(); });

    // Clicks, keys and focus of controls that have no signal for them.
    for (QObject* watched : std::initializer_list<QObject*> { P1[0], P1[1], P1[2], lblPlacement[0],
             lblPlacement[1], lblPlacement[2], Label1, Label4, Label14, MSFlexGrid1, RichTextBox1,
             txtScrollSpeed, AniGIF1[0], AniGIF1[1], AniGIF1[2] })
        watched->installEventFilter(this);
    // The values set in build, such as 16 on both transparency sliders, came before these
    // connections and so ran no handler.
    connectSliders();
}

// Handles input for the widgets registered in connectHandlers; a case added here works only if its
// widget is in that list. Returning true ends an event here, and the other events go on to the
// widget after the handler has run.
bool frmMakeAds::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    // Event filters are called by Qt directly and not through ErrorTrap::connect, so the work is
    // wrapped here; Qt does not support exceptions passing through its event handling.
    auto run = [&](const std::function<void()>& work) {
        ErrorTrap::show(QStringLiteral("Error in Ad Builder"), work);
    };
    if (type == QEvent::MouseButtonPress) {
        for (int i = 0; i < 3; ++i)
            if (watched == P1[size_t(i)] || watched == lblPlacement[size_t(i)]) {
                run([&] { P1_Click(i); });
                // Without this a press on the caption would go on to the box that holds it, and
                // P1_Click would run twice for one click.
                return true;
            }
        if (watched == Label1) run([this] { Label1_Click(); });
        if (watched == Label4) run([this] { Label4_Click(); });
    } else if (type == QEvent::MouseButtonDblClick) {
        if (watched == Label14) run([this] { Label14_DblClick(); });
        for (int i = 0; i < 3; ++i)
            if (watched == AniGIF1[size_t(i)]) run([&] { AniGIF1_Pointer(i); });
    } else if (type == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (watched == MSFlexGrid1 && key == Qt::Key_Delete) {
            run([this] { MSFlexGrid1_KeyDown(VirtualKey::Delete); });
            // The grid itself does not see the Delete key.
            return true;
        }
        // The key is not held back: once the handler has run, the event goes on to the text box.
        // The two Qt values are the main Enter key and the one on the number pad.
        if (watched == RichTextBox1 && (key == Qt::Key_Return || key == Qt::Key_Enter))
            run([this] { RichTextBox1_KeyDown(VirtualKeyReturn); });
    } else if (type == QEvent::FocusOut && watched == txtScrollSpeed) {
        run([this] { txtScrollSpeed_LostFocus(); });
    }
    return QWidget::eventFilter(watched, event);
}

// Fits the window and slider ranges to the output settings, fills the font list and grid headings,
// and starts the timers last, when the values their handlers compare or draw are in place.
void frmMakeAds::Form_Load()
{
    // Keeps the text above the graphics that share the strip.
    RTXContainer->raise();
    const int resolution = App.Resolution;
    // A frame size of zero or less becomes 1, so the sliders and guide lines below get usable
    // sizes.
    const int frameWidth = std::max(1, int(App.VideoFrameWidth));
    const int frameHeight = std::max(1, int(App.VideoFrameHeight));
    // The two wide resolutions fill the screen, or use the resolution and frame height if Qt
    // reports no screen. Otherwise the window is 640 high and as wide as the largest of 760, the
    // frame and the strip: a frame of 720 with a strip of 800 gives 800.
    if (resolution == 1280 || resolution == 1920) {
        const QScreen* screen = QGuiApplication::primaryScreen();
        resize(screen ? screen->size() : QSize(resolution, frameHeight));
        Slider8->setMaximum(resolution == 1280 ? 400 : 745);
    } else {
        // Wide enough for the strip preview, which is laid out as on the output.
        resize(std::max({ 11400 / 15, frameWidth, CrwBox2003->width() }), 9600 / 15);
        Slider8->setMaximum(250);
    }
    placeGuideLines();

    // Scales the base width of 800 and keeps the height: a ScaleX of 1.6 gives 1280.
    RTXContainer->resize(int(std::round(App.ScaleX * 800)), RTXContainer->height());
    // Slider5 keeps its low end of 320 while the frame is at least that high, so a frame of 576
    // gives 320 to 576. Qt lowers the minimum along with a maximum set below it.
    for (QSlider* s : { Slider5, Slider2, Slider3 })
        s->setMaximum(frameHeight);
    // The graphic height has three digits in the layout text.
    Slider4->setMaximum(std::min(frameHeight, 999));
    Slider6->setMaximum(frameWidth);
    Slider7->setMaximum(frameWidth);
    // Str in Visual Basic puts a blank before a positive number, which trimmed removes; a scale of
    // 1 shows as 800.
    lblScWidth->setText(Vb::Str(App.ScaleX * 800).trimmed());
    lblScrollBoxHeight->setText(Vb::Str(App.ScaleY * 600).trimmed());

    chkUseJPGSCROLL->show();
    lblJPGSCROLL->show();
    cmdSelectJPGSCROLL->show();
    // A speed of 0 is replaced by 5 in the shared settings, not just in this window, so other
    // users of the setting see 5 too.
    if (Settings.news.CaptionScrollSpeed == 0) Settings.news.CaptionScrollSpeed = 5;
    SSTab1->setCurrentIndex(0);
    // The step is optional, so it is tested before it is called.
    if (StartUp::uiSteps().setIcon) StartUp::uiSteps().setIcon(this);
    setWindowTitle(App.EditionDisplayName + QStringLiteral(" - Ad Builder"));

    for (QLabel* box : xpic4)
        ControlColor::setBackColor(box, 0);
    PlaceGraphicBoxes();
    xpic4[0]->setText(QStringLiteral("A"));
    // A negative FontCount becomes 0 and adds no names; passed on as it is, a length of -1 would
    // make mid return the whole list. A count beyond the end of the list is cut to what is there.
    for (const QString& name : FontNames.mid(0, std::max(0, int(FontCount))))
        cmbFont->addItem(name);
    SetGridHeadings();
    // Takes over the name that the new-ad window left in the shared requests.
    FileNameToSaveAs = AdRequests::get().AdTextFileName;

    // Records the present texts before the watch timer starts, so its first tick does not take the
    // starting values for a change.
    m_watchedUtfColour = lblutfcolor->text();
    m_watchedBackColour = lblBackColor->text();
    tmrCheckEndPoint->start();
    tmrCaptionWatch->start();
    // The preview waits for the event loop, so it runs after this method has returned.
    Timer2->start();
}

// Marks the edges of the output picture. Line4 runs along the bottom at every resolution, and the
// others depend on which of the three cases applies.
void frmMakeAds::placeGuideLines()
{
    const int resolution = App.Resolution;
    // The width comes from the resolution and not from App.VideoFrameWidth; any value other than
    // 1920 or 1280 is drawn as 720.
    const int frameWidth = resolution == 1920 ? 1920 : resolution == 1280 ? 1280 : 720;
    const int frameHeight = std::max(1, int(App.VideoFrameHeight));
    Line4->setGeometry(0, frameHeight, frameWidth, 1);
    Line4->show();
    if (resolution == 1920) {
        Line10->setGeometry(1920, 0, 1, frameHeight);
        Line10->show();
    } else if (resolution == 1280) {
        Line11->setGeometry(1280, 0, 1, frameHeight);
        Line11->show();
    } else {
        Line5->setFrameShape(QFrame::VLine);
        // Starts at 320, below the control panel. With a frame height of 576 the line is 256
        // pixels long.
        Line5->setGeometry(720, 320, 1, frameHeight - 320);
        Line5->show();
        Line8->setGeometry(0, 576, 720, 1);
        Line8->show();
    }
    // guideLine made these two horizontal. They are turned at every resolution, shown or not;
    // Line5 is turned in its own case above.
    for (QFrame* vertical : { Line10, Line11 })
        vertical->setFrameShape(QFrame::VLine);
}

QString frmMakeAds::adsPath(const QString& name) { return App.DataFolder + QStringLiteral("\\ads\\") + name; }

QString frmMakeAds::imagesPath(const QString& name)
{
    return App.DataFolder + QStringLiteral("\\images\\") + name;
}

// The label is the store for the chosen file name, so an empty result means that the label holds
// no name.
QString frmMakeAds::jpgStripFile() const { return lblJPGSCROLL->text().trimmed(); }

// Reads the tick itself, so there is no second flag to keep in step with the box.
bool frmMakeAds::useUtf() const { return chkUnicode->isChecked(); }

void frmMakeAds::Timer2_Timer()
{
    Timer2->stop();
    cmdPreview_Click();
}

// The Flash watcher is never started: a Flash graphic in the preview plays
// on and the text preview does not follow it.
void frmMakeAds::tmrForSWFBanners_Timer() { tmrForSWFBanners->stop(); }

// QLabel has no signal for a changed text, so the two hidden labels are polled every 100 ms. A
// text that changes and changes back between two ticks goes unnoticed.
void frmMakeAds::CaptionWatch_Timer()
{
    if (lblutfcolor->text() != m_watchedUtfColour) {
        // Stored before the handler runs, so one change is reported once even if the handler
        // fails. If the handler sets the label again, the next tick sees that as a new change.
        m_watchedUtfColour = lblutfcolor->text();
        lblutfcolor_Change();
    }
    if (lblBackColor->text() != m_watchedBackColour) {
        m_watchedBackColour = lblBackColor->text();
        lblBackColor_Change();
    }
}

void frmMakeAds::Command13_Click()
{
    // A movie that is already stopped keeps its present frame; one that is playing is stopped and
    // put back to frame 1.
    if (!ShockwaveFlash1->Playing()) return;
    ShockwaveFlash1->Stop();
    ShockwaveFlash1->GotoFrame(1);
}

void frmMakeAds::Command14_Click()
{
    // Stops a playing movie before close, after which WA_DeleteOnClose deletes the window and the
    // preview in it.
    Command13_Click();
    close();
}

void frmMakeAds::Command9_Click()
{
    QWidget* painter = Forms::show(QStringLiteral("frmPainter"), QStringLiteral("Painter"));
    // Forms::show can return null, so the title is set only on a window that exists.
    if (painter) painter->setWindowTitle(App.EditionDisplayName + QStringLiteral(" - Painter"));
    frmLoading::Show();
    // Lets the waiting paint events run so the loading window can appear before it is unloaded.
    // User input is left out, so a second click cannot start this handler again in the middle of
    // its run.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    frmLoading::Unload();
}

void frmMakeAds::cmdSelectJPGSCROLL_Click() { Forms::show(QStringLiteral("frmSelectJPGSCROLL")); }
