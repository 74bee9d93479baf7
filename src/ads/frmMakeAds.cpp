#include "frmMakeAds.h"

#include "frmMakeAdsControls.h"
#include "platform/AnimatedGif.h"
#include "platform/FlashMovie.h"
#include "platform/RichTextBox.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSlider>
#include <QTabWidget>
#include <QTimer>

namespace {

QPushButton* button(const QString& caption, QWidget* parent) { return new QPushButton(caption, parent); }

QLabel* valueLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setMinimumWidth(40);
    return label;
}

QSlider* slider(Qt::Orientation orientation, int low, int high, int page, QWidget* parent)
{
    auto* s = new QSlider(orientation, parent);
    s->setRange(low, high);
    s->setSingleStep(1);
    s->setPageStep(page);
    return s;
}

QFrame* guideLine(QWidget* parent)
{
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->hide();
    return line;
}

}

frmMakeAds::frmMakeAds()
{
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QLatin1String(WindowName));
    setWindowFlag(Qt::Window);
    build();
    connectHandlers();
}

frmMakeAds::~frmMakeAds() = default;

void frmMakeAds::build()
{
    SSTab1 = new QTabWidget(this);
    auto* graphicTab = new QWidget;
    auto* textTab = new QWidget;
    auto* positionTab = new QWidget;
    SSTab1->addTab(graphicTab, QStringLiteral("Graphic"));
    SSTab1->addTab(textTab, QStringLiteral("Scroll Text"));
    SSTab1->addTab(positionTab, QStringLiteral("Positioning"));

    // Graphic tab.
    Label1 = new QLabel(QStringLiteral("Placement Box"), graphicTab);
    Label4 = new QLabel(QStringLiteral("Click positions to Add Image"), graphicTab);
    const char* const placements[] = { "H=75  W=140", "H=75  W=520", "H=75  W=140" };
    const int placementWidths[] = { 70, 260, 70 };
    auto* boxes = new QHBoxLayout;
    for (size_t i = 0; i < P1.size(); ++i) {
        P1[i] = new QFrame(graphicTab);
        P1[i]->setFrameShape(QFrame::Box);
        P1[i]->setFixedSize(placementWidths[i], 38);
        P1[i]->setCursor(Qt::PointingHandCursor);
        lblPlacement[i] = new QLabel(QLatin1String(placements[i]), P1[i]);
        lblPlacement[i]->setGeometry(2, 10, placementWidths[i] - 4, 18);
        lblPlacement[i]->setAlignment(Qt::AlignCenter);
        Check1[i] = new QCheckBox(QStringLiteral("Pic%1").arg(i + 1), graphicTab);
        Check1[i]->hide();
        boxes->addWidget(P1[i]);
    }
    MSFlexGrid1 = new AdGraphicsGrid(graphicTab);
    UpDown1 = new AdUpDown(Qt::Vertical, graphicTab);
    cmdAddJPG = button(QStringLiteral("+ Swf Gif Bmp Jpg"), graphicTab);
    Command11 = button(QStringLiteral("+ Png Tga"), graphicTab);
    cmdDel = button(QStringLiteral("- Remove"), graphicTab);
    cmdDel->setEnabled(false);
    CmdEdit = button(QStringLiteral("Edit"), graphicTab);
    CmdEdit->setEnabled(false);
    Command9 = button(QStringLiteral("Painter"), graphicTab);
    chkOverlap = new QCheckBox(QStringLiteral("Use as Overlap Box"), graphicTab);
    sldAlphaG = slider(Qt::Horizontal, 1, 255, 4, graphicTab);
    sldAlphaG->setValue(16);
    lblAlphaG = valueLabel(QStringLiteral("0"), graphicTab);
    auto* graphic = new QGridLayout(graphicTab);
    graphic->addWidget(Label1, 0, 0);
    graphic->addWidget(Label4, 0, 1, 1, 3);
    graphic->addLayout(boxes, 1, 0, 1, 4);
    graphic->addWidget(MSFlexGrid1, 2, 0, 4, 3);
    graphic->addWidget(UpDown1, 2, 3);
    graphic->addWidget(cmdAddJPG, 6, 0);
    graphic->addWidget(Command11, 6, 1);
    graphic->addWidget(cmdDel, 6, 2);
    graphic->addWidget(CmdEdit, 6, 3);
    graphic->addWidget(Command9, 7, 0);
    graphic->addWidget(chkOverlap, 7, 1);
    graphic->addWidget(new QLabel(QStringLiteral("Graphic Transparency"), graphicTab), 8, 0);
    graphic->addWidget(sldAlphaG, 8, 1, 1, 2);
    graphic->addWidget(lblAlphaG, 8, 3);

    // Scroll Text tab.
    RichTextBox1 = new RichTextBox(textTab);
    RichTextBox1->setMinimumHeight(90);
    txtUNICODE = new QLineEdit(RichTextBox1);
    txtUNICODE->hide();
    chkUnicode = new QCheckBox(QStringLiteral("Use UTF"), textTab);
    chkUseJPGSCROLL = new QCheckBox(QStringLiteral("Use JPG Scroll for Text"), textTab);
    lblJPGSCROLL = new QLabel(textTab);
    cmdSelectJPGSCROLL = button(QStringLiteral("Select"), textTab);
    cmdSelectJPGSCROLL->setEnabled(false);
    Label14 = new QLabel(QStringLiteral("Type SampleText"), textTab);
    fraFormat = new QFrame(textTab);
    cmbFont = new QComboBox(fraFormat);
    cmbFont->setEditable(true);
    Slider1 = slider(Qt::Horizontal, 4, 72, 4, fraFormat);
    lblFontSize = valueLabel(QStringLiteral("4"), fraFormat);
    Command1 = button(QStringLiteral("B"), fraFormat);
    Command2 = button(QStringLiteral("I"), fraFormat);
    Command3 = button(QStringLiteral("U"), fraFormat);
    Command6 = button(QStringLiteral("Font Color"), fraFormat);
    Command7 = button(QStringLiteral("BG Color"), fraFormat);
    Command8 = button(QStringLiteral("Insert Pic"), fraFormat);
    auto* format = new QHBoxLayout(fraFormat);
    for (QWidget* w : std::initializer_list<QWidget*> {
             cmbFont, Slider1, lblFontSize, Command1, Command2, Command3, Command6, Command7, Command8 })
        format->addWidget(w);
    Check2 = new QCheckBox(QStringLiteral("Transparent BG"), textTab);
    Command5 = button(QStringLiteral("Refresh"), textTab);
    cmdPlayScroll = button(QStringLiteral("Show"), textTab);
    cmdStopScroll = button(QStringLiteral("Stop"), textTab);
    fraEndPoint = new QFrame(textTab);
    fraEndPoint->setFrameShape(QFrame::StyledPanel);
    Command10 = button(QStringLiteral("G  E  T"), fraEndPoint);
    UpDown2 = new AdUpDown(Qt::Horizontal, fraEndPoint);
    UpDown3 = new AdUpDown(Qt::Horizontal, fraEndPoint);
    cmdSetEndPoint = button(QStringLiteral("Set"), fraEndPoint);
    cmdClearEndPoint = button(QStringLiteral("Clear"), fraEndPoint);
    lblEndPoint = valueLabel(QStringLiteral("0"), fraEndPoint);
    auto* endPoint = new QHBoxLayout(fraEndPoint);
    endPoint->addWidget(new QLabel(QStringLiteral("Set Width - EndPoint"), fraEndPoint));
    endPoint->addWidget(Command10);
    endPoint->addWidget(new QLabel(QStringLiteral("Move 100"), fraEndPoint));
    endPoint->addWidget(UpDown2);
    endPoint->addWidget(new QLabel(QStringLiteral("Move 10"), fraEndPoint));
    endPoint->addWidget(UpDown3);
    endPoint->addWidget(cmdSetEndPoint);
    endPoint->addWidget(cmdClearEndPoint);
    endPoint->addWidget(lblEndPoint);
    sldAlphaT = slider(Qt::Horizontal, 1, 255, 4, textTab);
    sldAlphaT->setValue(16);
    lblAlphaT = valueLabel(QStringLiteral("0"), textTab);
    Label17 = new QLabel(textTab);
    Label17->hide();
    picClipboard = new QLabel(textTab);
    picClipboard->hide();
    auto* text = new QGridLayout(textTab);
    text->addWidget(fraFormat, 0, 0, 1, 4);
    text->addWidget(RichTextBox1, 1, 0, 1, 4);
    text->addWidget(chkUnicode, 2, 0);
    text->addWidget(Label14, 2, 1);
    text->addWidget(chkUseJPGSCROLL, 3, 0);
    text->addWidget(lblJPGSCROLL, 3, 1);
    text->addWidget(cmdSelectJPGSCROLL, 3, 2);
    text->addWidget(Check2, 4, 0);
    text->addWidget(Command5, 4, 1);
    text->addWidget(cmdPlayScroll, 4, 2);
    text->addWidget(cmdStopScroll, 4, 3);
    text->addWidget(fraEndPoint, 5, 0, 1, 4);
    text->addWidget(new QLabel(QStringLiteral("Text Transparency"), textTab), 6, 0);
    text->addWidget(sldAlphaT, 6, 1, 1, 2);
    text->addWidget(lblAlphaT, 6, 3);

    // Positioning tab.
    Slider5 = slider(Qt::Vertical, 320, 576, 1, positionTab);
    lblScrollLevel = valueLabel(QStringLiteral("0"), positionTab);
    Slider6 = slider(Qt::Horizontal, 0, 720, 1, positionTab);
    lblScLeft = valueLabel(QStringLiteral("0"), positionTab);
    Slider7 = slider(Qt::Horizontal, 100, 720, 1, positionTab);
    lblScWidth = valueLabel(QStringLiteral("0"), positionTab);
    Slider8 = slider(Qt::Vertical, 5, 250, 1, positionTab);
    lblScrollBoxHeight = valueLabel(QStringLiteral("0"), positionTab);
    Slider2 = slider(Qt::Vertical, 0, 576, 1, positionTab);
    Label5 = valueLabel(QStringLiteral("0"), positionTab);
    Slider9 = slider(Qt::Vertical, 0, 250, 1, positionTab);
    lblTextBoxHeight = valueLabel(QStringLiteral("0"), positionTab);
    Slider3 = slider(Qt::Vertical, 0, 576, 1, positionTab);
    Label6 = valueLabel(QStringLiteral("0"), positionTab);
    Slider4 = slider(Qt::Vertical, 0, 576, 1, positionTab);
    labelHeight = valueLabel(QStringLiteral("0"), positionTab);
    for (QSlider* vertical : { Slider5, Slider8, Slider2, Slider9, Slider3, Slider4 })
        vertical->setInvertedAppearance(true);
    cdmSetDefPos = button(QStringLiteral("Set Positions as Default"), positionTab);
    auto* position = new QGridLayout(positionTab);
    const std::tuple<const char*, QSlider*, QLabel*> rows[] = { { "Scroll Top", Slider5, lblScrollLevel },
        { "Scroll Left", Slider6, lblScLeft }, { "Scroll Width", Slider7, lblScWidth },
        { "Scroll Height", Slider8, lblScrollBoxHeight }, { "Text Top", Slider2, Label5 },
        { "Text Height", Slider9, lblTextBoxHeight }, { "Graphic Top", Slider3, Label6 },
        { "Graphic Height", Slider4, labelHeight } };
    int column = 0;
    for (const auto& [caption, s, label] : rows) {
        position->addWidget(new QLabel(QLatin1String(caption), positionTab), 0, column);
        position->addWidget(s, 1, column, s->orientation() == Qt::Vertical ? 1 : 1, 1);
        position->addWidget(label, 2, column);
        ++column;
    }
    position->addWidget(cdmSetDefPos, 3, 0, 1, 3);

    // Outside the tabs.
    lblAdname = new QLabel(this);
    txtScrollSpeed = new QLineEdit(this);
    txtScrollSpeed->setMaximumWidth(50);
    cmdPreview = button(QStringLiteral("&Preview"), this);
    Command4 = button(QStringLiteral("&Save"), this);
    Command13 = button(QStringLiteral("S&top"), this);
    Command14 = button(QStringLiteral("E&xit"), this);
    lblBackColor = new QLabel(this);
    lblBackColor->hide();
    lblutfcolor = new QLabel(QStringLiteral("0"), this);
    lblutfcolor->hide();

    // The strip preview, placed by its own position values, not by a layout.
    auto* stage = new QWidget(this);
    stage->setMinimumHeight(120);
    CrwBox2003 = new QFrame(stage);
    CrwBox2003->setAutoFillBackground(true);
    for (size_t i = 0; i < xpic4.size(); ++i) {
        xpic4[i] = new QLabel(CrwBox2003);
        xpic4[i]->hide();
        AniGIF1[i] = new AnimatedGif(CrwBox2003);
        AniGIF1[i]->hide();
    }
    ShockwaveFlash1 = new FlashMovie(CrwBox2003);
    ShockwaveFlash1->setPlaying(false);
    ShockwaveFlash1->hide();
    picPng = new QLabel(CrwBox2003);
    picPng->hide();
    picJPG = new QLabel(CrwBox2003);
    picJPG->hide();
    RTXContainer = new QFrame(CrwBox2003);
    RTXContainer->setAutoFillBackground(true);
    RichTextBox2 = new RichTextBox(RTXContainer);
    Line4 = guideLine(stage);
    Line5 = guideLine(stage);
    Line8 = guideLine(stage);
    Line10 = guideLine(stage);
    Line11 = guideLine(stage);

    auto* outer = new QGridLayout(this);
    auto* nameRow = new QHBoxLayout;
    nameRow->addWidget(new QLabel(QStringLiteral("Ad Name :  "), this));
    nameRow->addWidget(lblAdname, 1);
    nameRow->addWidget(new QLabel(QStringLiteral("Scroll Speed"), this));
    nameRow->addWidget(txtScrollSpeed);
    nameRow->addWidget(new QLabel(QStringLiteral("From  -9 to 10"), this));
    outer->addWidget(stage, 0, 0, 1, 2);
    outer->addLayout(nameRow, 1, 0, 1, 2);
    outer->addWidget(SSTab1, 2, 0);
    auto* buttons = new QVBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*> { cmdPreview, Command4, Command13, Command14 })
        buttons->addWidget(w);
    buttons->addStretch();
    outer->addLayout(buttons, 2, 1);
    outer->setRowStretch(0, 1);

    Timer1 = new QTimer(this);
    Timer2 = new QTimer(this);
    Timer2->setSingleShot(true);
    Timer2->setInterval(200);
    tmrCheckEndPoint = new QTimer(this);
    tmrCheckEndPoint->setInterval(3000);
    tmrForSWFBanners = new QTimer(this);
    tmrForSWFBanners->setInterval(100);
    tmrCaptionWatch = new QTimer(this);
    tmrCaptionWatch->setInterval(100);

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

void frmMakeAds::connectHandlers() { }

bool frmMakeAds::eventFilter(QObject* watched, QEvent* event) { return QWidget::eventFilter(watched, event); }

void frmMakeAds::Form_Load() { }

void frmMakeAds::cmdPreview_Click() { }
void frmMakeAds::ShowCurrentGraphic() { }
void frmMakeAds::Timer1_Timer() { }
void frmMakeAds::CopyIMG2RTF() { }
void frmMakeAds::SaveTad() { }
QString frmMakeAds::MakeAStringOfScrollPositionVars() { return {}; }
void frmMakeAds::StartTextRoll() { }
void frmMakeAds::RTXScroll() { }
void frmMakeAds::JpgScroll() { }
void frmMakeAds::ResetTextScroll() { }
void frmMakeAds::ResetJpgScroll() { }
void frmMakeAds::ShowPNG(const QString&) { }
void frmMakeAds::Slider1_Scroll() { }
void frmMakeAds::PlaceGraphicBoxes() { }
void frmMakeAds::SetGridHeadings() { }
QString frmMakeAds::rgbtohex(qint32, qint32, qint32) { return {}; }
QString frmMakeAds::hextorgb(const QString&, qint32&, qint32&, qint32&) { return {}; }
int frmMakeAds::GetTCursX() const { return 0; }
int frmMakeAds::GetTCursY() const { return 0; }
void frmMakeAds::CD1(const QString&) { }
void frmMakeAds::Command4_Click() { }
void frmMakeAds::cdmSetDefPos_Click() { }
void frmMakeAds::cmdAddJPG_Click() { }
void frmMakeAds::Command11_Click() { }
void frmMakeAds::cmdDel_Click() { }
void frmMakeAds::CmdEdit_Click() { }
void frmMakeAds::Command9_Click() { }
void frmMakeAds::chkOverlap_Click() { }
void frmMakeAds::chkUnicode_Click() { }
void frmMakeAds::chkUseJPGSCROLL_Click() { }
void frmMakeAds::cmdSelectJPGSCROLL_Click() { }
void frmMakeAds::Command1_Click() { }
void frmMakeAds::Command2_Click() { }
void frmMakeAds::Command3_Click() { }
void frmMakeAds::cmbFont_Click() { }
void frmMakeAds::Command6_Click() { }
void frmMakeAds::Command7_Click() { }
void frmMakeAds::Command8_Click() { }
void frmMakeAds::Command13_Click() { }
void frmMakeAds::Command14_Click() { }
void frmMakeAds::cmdPlayScroll_Click() { }
void frmMakeAds::Command5_Click() { }
void frmMakeAds::cmdSetEndPoint_Click() { }
void frmMakeAds::cmdClearEndPoint_Click() { }
void frmMakeAds::cmdStopScroll_Click() { }
void frmMakeAds::Command10_Click() { }
void frmMakeAds::P1_Click(int) { }
void frmMakeAds::Label1_Click() { }
void frmMakeAds::Label4_Click() { }
void frmMakeAds::Label14_DblClick() { }
void frmMakeAds::MSFlexGrid1_Click() { }
void frmMakeAds::MSFlexGrid1_DblClick() { }
void frmMakeAds::MSFlexGrid1_KeyDown(int) { }
void frmMakeAds::AniGIF1_Pointer(int) { }
void frmMakeAds::UpDown1_DownClick() { }
void frmMakeAds::UpDown1_UpClick() { }
void frmMakeAds::UpDown2_DownClick() { }
void frmMakeAds::UpDown2_UpClick() { }
void frmMakeAds::UpDown3_DownClick() { }
void frmMakeAds::UpDown3_UpClick() { }
void frmMakeAds::txtScrollSpeed_LostFocus() { }
void frmMakeAds::txtUNICODE_Change() { }
void frmMakeAds::lblutfcolor_Change() { }
void frmMakeAds::lblBackColor_Change() { }
void frmMakeAds::RichTextBox1_KeyDown(int) { }
void frmMakeAds::tmrCheckEndPoint_Timer() { }
void frmMakeAds::Timer2_Timer() { }
void frmMakeAds::tmrForSWFBanners_Timer() { }
void frmMakeAds::CaptionWatch_Timer() { }
