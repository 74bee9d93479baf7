/*
 * Shows, hides and keys the four live inputs on the output window's player, gives them
 * backgrounds, and passes layout choices to a handler set from outside. Input n (1-4) owns two
 * player layers: 2n for its background and 2n + 1 for its picture, so input 2 uses 4 and 5; layer
 * 1 takes the montage background and layer 11 the news clip. The constructor builds and connects
 * the controls, then Form_Load fills them from the settings. The key being edited lives in the
 * controls until Save stores it, and handlers look the player up when they run.
 */
#include "frmMontages.h"

#include "ChromaKeys.h"
#include "ui/ClickWatch.h"
#include "FolderFiles.h"
#include "LiveOutput.h"
#include "LiveState.h"
#include "StyleButton.h"
#include "core/AppGlobals.h"
#include "core/DesktopOpener.h"
#include "core/Forms.h"
#include "core/Settings.h"
#include "media/Cadmer.h"
#include "platform/ErrorTrap.h"
#include "platform/Log.h"
#include "platform/PictureFile.h"
#include "platform/VbValue.h"
#include "platform/WinPath.h"
#include "ui/ControlColor.h"
#include "ui/Screenshot.h"
#include "ui/WindowIcon.h"
#include "ui/frmColorPicker.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

const QString frmMontages::WindowName = QStringLiteral("frmMontages");

namespace {

// Full green with no red or blue: 255 * 256 = 65280. Clear puts the swatch back to it.
constexpr qint32 PureGreen = 65280;
constexpr int ClipLayer = 11;

// A static inside a function is created on first use, so the handler can be set before any panel
// exists and regardless of the order in which source files are initialised. It is shared by all
// panels and stays empty until setLayoutPress.
frmMontages::LayoutPress& layoutPress()
{
    static frmMontages::LayoutPress press;
    return press;
}

frmMontages::LayoutFace& layoutFace()
{
    static frmMontages::LayoutFace face;
    return face;
}

// Compares the last three characters only, in upper case: "sky.jpg" gives JPG and passes,
// "sky.jpeg" gives PEG and does not. An empty name is no picture.
bool isPicture(const QString& name)
{
    const QString kind = name.right(3).toUpper();
    return kind == u"JPG" || kind == u"BMP";
}

QImage loadPicture(const QString& path) { return PictureFile::read(WinPath::toLocal(path), path, logLive()); }

// The output window's player, or nullptr when no output window is open.
Cadmer* output()
{
    // Looked up on each call because the output window can open or close while this panel stays
    // open; callers must test for nullptr and not keep the pointer.
    LiveOutput* live = LiveOutput::current();
    return live ? &live->player() : nullptr;
}

QPushButton* button(const QString& name, const QString& caption, QWidget* parent, QLayout* layout)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    layout->addWidget(b);
    return b;
}

QListWidget* list(const QString& name, QWidget* parent, QLayout* layout)
{
    auto* l = new QListWidget(parent);
    l->setObjectName(name);
    layout->addWidget(l);
    return l;
}

}

void frmMontages::setLayoutPress(LayoutPress press) { layoutPress() = std::move(press); }

void frmMontages::setLayoutFace(LayoutFace face) { layoutFace() = std::move(face); }

frmMontages::frmMontages()
{
    setObjectName(WindowName);
    setWindowTitle(QStringLiteral("Pellior Live Views"));
    buildControls();
    connectHandlers();
}

// Closing the panel changes nothing on air; the previews stop drawing into its boxes.
frmMontages::~frmMontages()
{
    // The preview boxes are child widgets, deleted by the QWidget destructor after this body. The
    // player has to let go of them here, or it would be left with pointers to deleted boxes. The
    // layers are the four that attachPreviews() sets.
    if (Cadmer* player = output())
        for (int layer : { 3, 5, 7, 9 })
            player->SetLayerPreviewWindow(layer, nullptr);
}

void frmMontages::buildControls()
{
    auto* top = new QGridLayout(this);

    auto* inputs = new QGroupBox(QStringLiteral("Live Inputs"), this);
    auto* inputGrid = new QGridLayout(inputs);
    for (int i = 0; i < 4; ++i) {
        picPreview[size_t(i)] = new QLabel(inputs);
        picPreview[size_t(i)]->setObjectName(QStringLiteral("picPreview"));
        picPreview[size_t(i)]->setFixedSize(160, 120);
        picPreview[size_t(i)]->setAutoFillBackground(true);
        chkShowInput[size_t(i)] = new QCheckBox(QStringLiteral("Show Input %1").arg(i + 1), inputs);
        chkShowInput[size_t(i)]->setObjectName(QStringLiteral("chkShowInput"));
        inputGrid->addWidget(picPreview[size_t(i)], 0, i);
        inputGrid->addWidget(chkShowInput[size_t(i)], 1, i);
    }
    // Index 4 has no box: 0-3 are the inputs and 5 is the chroma preview. Code that walks the
    // array must allow for the null entry.
    picPreview[4] = nullptr;
    top->addWidget(inputs, 0, 0, 1, 2);

    FrameChroma = new QGroupBox(QStringLiteral("Chroma Settings"), this);
    FrameChroma->setObjectName(QStringLiteral("FrameChroma"));
    auto* chroma = new QGridLayout(FrameChroma);
    chroma->addWidget(new QLabel(QStringLiteral("Layer :"), FrameChroma), 0, 0);
    // This text is state, not just display: chromaInput() parses it to learn which input the key
    // buttons act on.
    lblChromaLayer = new QLabel(QStringLiteral("1"), FrameChroma);
    lblChromaLayer->setObjectName(QStringLiteral("lblChromaLayer"));
    chroma->addWidget(lblChromaLayer, 0, 1);
    chroma->addWidget(new QLabel(QStringLiteral("Chroma Image File for Input :"), FrameChroma), 1, 0);
    lblBackImage = new QLabel(QStringLiteral("Not Selected"), FrameChroma);
    lblBackImage->setObjectName(QStringLiteral("lblBackImage"));
    chroma->addWidget(lblBackImage, 1, 1, 1, 3);
    picPreview[5] = new QLabel(FrameChroma);
    picPreview[5]->setObjectName(QStringLiteral("picPreview"));
    picPreview[5]->setFixedSize(160, 120);
    // The layout without margins makes Image1 fill the whole fixed box; the picture is then
    // stretched to that size, whatever its proportions.
    auto* holder = new QVBoxLayout(picPreview[5]);
    holder->setContentsMargins(0, 0, 0, 0);
    Image1 = new QLabel(picPreview[5]);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setScaledContents(true);
    holder->addWidget(Image1);
    chroma->addWidget(picPreview[5], 2, 0, 3, 1);
    auto* backgroundBox = new QVBoxLayout;
    backgroundBox->addWidget(new QLabel(QStringLiteral("Background : JPG BMP"), FrameChroma));
    File1 = list(QStringLiteral("File1"), FrameChroma, backgroundBox);
    auto* backgroundButtons = new QHBoxLayout;
    Command4 = button(QStringLiteral("Command4"), QStringLiteral("Open"), FrameChroma, backgroundButtons);
    Command7 = button(QStringLiteral("Command7"), QStringLiteral("Refresh"), FrameChroma, backgroundButtons);
    backgroundBox->addLayout(backgroundButtons);
    chroma->addLayout(backgroundBox, 2, 1, 3, 1);
    chroma->addWidget(new QLabel(QStringLiteral("Tolerance:"), FrameChroma), 2, 2);
    HScroll1 = new QScrollBar(Qt::Horizontal, FrameChroma);
    HScroll1->setObjectName(QStringLiteral("HScroll1"));
    // HScroll1_Change copies the value to lbltolerance, and the label is what Set Chroma and Save
    // read.
    HScroll1->setRange(0, 255);
    HScroll1->setPageStep(10);
    chroma->addWidget(HScroll1, 2, 3);
    lbltolerance = new QLabel(QStringLiteral("0"), FrameChroma);
    lbltolerance->setObjectName(QStringLiteral("lbltolerance"));
    chroma->addWidget(lbltolerance, 2, 4);
    chroma->addWidget(new QLabel(QStringLiteral("Transparent Color :"), FrameChroma), 3, 2);
    Picture23 = new QWidget(FrameChroma);
    Picture23->setObjectName(QStringLiteral("Picture23"));
    Picture23->setFixedSize(40, 20);
    chroma->addWidget(Picture23, 3, 3);
    auto* keyButtons = new QHBoxLayout;
    cmdSetChroma
        = button(QStringLiteral("cmdSetChroma"), QStringLiteral("Set Chroma"), FrameChroma, keyButtons);
    cmdClearChroma
        = button(QStringLiteral("cmdClearChroma"), QStringLiteral("Clear"), FrameChroma, keyButtons);
    cmdSaveChromaSettings
        = button(QStringLiteral("cmdSaveChromaSettings"), QStringLiteral("Save"), FrameChroma, keyButtons);
    chroma->addLayout(keyButtons, 4, 2, 1, 3);
    top->addWidget(FrameChroma, 1, 0);

    auto* misc = new QGroupBox(QStringLiteral("Miscellaneous"), this);
    auto* miscBox = new QVBoxLayout(misc);
    miscBox->addWidget(new QLabel(QStringLiteral("News Clips : AVI"), misc));
    fileNewsClips = list(QStringLiteral("fileNewsClips"), misc, miscBox);
    auto* clipButtons = new QHBoxLayout;
    Command8 = button(QStringLiteral("Command8"), QStringLiteral("Stop"), misc, clipButtons);
    Command6 = button(QStringLiteral("Command6"), QStringLiteral("Refresh"), misc, clipButtons);
    Command3 = button(QStringLiteral("Command3"), QStringLiteral("Open"), misc, clipButtons);
    miscBox->addLayout(clipButtons);
    miscBox->addWidget(new QLabel(QStringLiteral("PIP Background : JPG BMP"), misc));
    File3 = list(QStringLiteral("File3"), misc, miscBox);
    lblMontageBGImage = new QLabel(QStringLiteral("Not Selected"), misc);
    lblMontageBGImage->setObjectName(QStringLiteral("lblMontageBGImage"));
    miscBox->addWidget(lblMontageBGImage);
    auto* pipButtons = new QHBoxLayout;
    Command9 = button(QStringLiteral("Command9"), QStringLiteral("Refresh"), misc, pipButtons);
    Command5 = button(QStringLiteral("Command5"), QStringLiteral("Open"), misc, pipButtons);
    miscBox->addLayout(pipButtons);
    top->addWidget(misc, 1, 1);

    auto* audio = new QGroupBox(QStringLiteral("Audio"), this);
    auto* audioBox = new QHBoxLayout(audio);
    // Index 0 is the video clip, so input n sits at index n here, while picPreview and
    // chkShowInput hold it at n - 1.
    for (int i = 0; i < 5; ++i) {
        chkAudio[size_t(i)]
            = new QCheckBox(i == 0 ? QStringLiteral("Video Clip") : QStringLiteral("Audio %1").arg(i), audio);
        chkAudio[size_t(i)]->setObjectName(QStringLiteral("chkAudio"));
        audioBox->addWidget(chkAudio[size_t(i)]);
    }
    top->addWidget(audio, 2, 0, 1, 2);

    auto* control = new QGroupBox(QStringLiteral("Control Panel"), this);
    auto* controlGrid = new QGridLayout(control);
    chkBoxit = new QCheckBox(QStringLiteral("Box It"), control);
    chkBoxit->setObjectName(QStringLiteral("chkBoxit"));
    Check2 = new QCheckBox(QStringLiteral("Show Captions"), control);
    Check2->setObjectName(QStringLiteral("Check2"));
    chkStretch = new QCheckBox(QStringLiteral("Strect Maximum"), control);
    chkStretch->setObjectName(QStringLiteral("chkStretch"));
    controlGrid->addWidget(chkBoxit, 0, 0, 1, 2);
    controlGrid->addWidget(Check2, 0, 2, 1, 2);
    controlGrid->addWidget(chkStretch, 0, 4, 1, 2);
    constexpr int Columns = 14;
    for (int i = 0; i < LayoutButtons; ++i) {
        // The index is zero-based in the button text and in the press handler, but the tooltip
        // counts from 1: button 0 says "Live view layout 1".
        StyleButton1[size_t(i)] = new StyleButton(QString::number(i), control);
        StyleButton1[size_t(i)]->setObjectName(QStringLiteral("StyleButton1"));
        StyleButton1[size_t(i)]->setToolTip(QStringLiteral("Live view layout %1").arg(i + 1));
        // The face maker is asked only here, while the panel is being built, so it must be set
        // before the panel is created. Without one the buttons keep their numbers.
        if (layoutFace()) {
            const QSize faceSize(40, 32);
            StyleButton1[size_t(i)]->setText({});
            StyleButton1[size_t(i)]->setIcon(layoutFace()(i, faceSize));
            StyleButton1[size_t(i)]->setIconSize(faceSize);
        }
        // Row 0 holds the check boxes, so the buttons start at row 1, fourteen to a row: button 13
        // lands in row 1, column 13, and button 14 in row 2, column 0.
        controlGrid->addWidget(StyleButton1[size_t(i)], 1 + i / Columns, i % Columns);
    }
    top->addWidget(control, 3, 0, 1, 2);

    Command1 = new QPushButton(QStringLiteral("Exit"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    top->addWidget(Command1, 4, 1, Qt::AlignRight);
    Screenshot::attach(this, QStringLiteral("\\PV-Montages"));
}

// Must run after buildControls(), as it uses the control pointers set there. The trap text passed
// with each connection names this panel in error reports.
void frmMontages::connectHandlers()
{
    const QString trap = QStringLiteral("Error in Live Views LV");
    // toggled also fires when code changes a box, which Form_Load relies on to apply the inputs
    // already on air.
    for (QCheckBox* box : chkShowInput)
        ErrorTrap::connect(box, &QCheckBox::toggled, this, trap, [this] { chkShowInput_Click(); });
    ErrorTrap::connect(cmdSetChroma, &QPushButton::clicked, this, trap, [this] { cmdSetChroma_Click(); });
    ErrorTrap::connect(cmdClearChroma, &QPushButton::clicked, this, trap, [this] { cmdClearChroma_Click(); });
    ErrorTrap::connect(
        cmdSaveChromaSettings, &QPushButton::clicked, this, trap, [this] { cmdSaveChromaSettings_Click(); });
    // File1 follows the current row, so the arrow keys and the setCurrentRow in Form_Load update
    // the preview too. That is harmless, as File1_Click only shows the picture in the panel; File3
    // and fileNewsClips act on the output and therefore wait for a real click.
    ErrorTrap::connect(File1, &QListWidget::currentRowChanged, this, trap, [this] { File1_Click(); });
    ErrorTrap::connect(File3, &QListWidget::itemClicked, this, trap, [this] { File3_Click(); });
    ErrorTrap::connect(
        fileNewsClips, &QListWidget::itemClicked, this, trap, [this] { fileNewsClips_Click(); });
    ErrorTrap::connect(Command8, &QPushButton::clicked, this, trap, [this] { Command8_Click(); });
    ErrorTrap::connect(HScroll1, &QScrollBar::valueChanged, this, trap, [this] { HScroll1_Change(); });
    ClickWatch::onClick(Picture23, trap, [this](QPoint) { Picture23_Click(); });
    ErrorTrap::connect(Command3, &QPushButton::clicked, this, trap, [this] { Command3_Click(); });
    ErrorTrap::connect(Command4, &QPushButton::clicked, this, trap, [this] { Command4_Click(); });
    ErrorTrap::connect(Command5, &QPushButton::clicked, this, trap, [this] { Command5_Click(); });
    ErrorTrap::connect(Command6, &QPushButton::clicked, this, trap, [this] { Command6_Click(); });
    ErrorTrap::connect(Command7, &QPushButton::clicked, this, trap, [this] { Command7_Click(); });
    ErrorTrap::connect(Command9, &QPushButton::clicked, this, trap, [this] { Command9_Click(); });
    ErrorTrap::connect(Command1, &QPushButton::clicked, this, trap, [this] { Command1_Click(); });
    // Only the four input boxes are clickable; entry 4 is null and entry 5 is the chroma preview.
    for (int i = 0; i < 4; ++i)
        ClickWatch::onClick(picPreview[size_t(i)], trap, [this, i](QPoint) { picPreview_Click(i); });
    for (int i = 0; i < LayoutButtons; ++i)
        ErrorTrap::connect(StyleButton1[size_t(i)], &QPushButton::clicked, this,
            QStringLiteral("Error in Live Views Layout LVL"), [this, i] { StyleButton1_Press(i); });
}

void frmMontages::Form_Load()
{
    attachPreviews();
    // Has to be set before Command7_Click() below, which fills File1 with this pattern. With
    // EditionNewsPro at 1 the list offers videos as backgrounds as well.
    m_backgroundPattern
        = App.EditionNewsPro == 1 ? QStringLiteral("*.jpg;*.bmp;*.avi;*.mpg") : QStringLiteral("*.jpg;*.bmp");
    // The inputs on the output are ticked in order; each tick applies all four boxes.
    for (size_t i = 0; i < chkShowInput.size(); ++i)
        if (Live.InputOnAir[i]) chkShowInput[i]->setChecked(true);
    // Only stored backgrounds that exist and are pictures are loaded. A stored video or a bare
    // folder path leaves its entry as it was.
    for (size_t i = 0; i < ImageChroma.size(); ++i) {
        const QString path = Settings.live.ChromaImage[i];
        if (FolderFiles::exists(path) && isPicture(path)) ImageChroma[i] = loadPicture(path);
    }
    const QString names[4] { Settings.live.FriendlyName1, Settings.live.FriendlyName2,
        Settings.live.FriendlyName3, Settings.live.FriendlyName4 };
    // An input not named yet keeps its design caption.
    for (size_t i = 0; i < 4; ++i)
        chkAudio[i + 1]->setText(names[i].isEmpty() ? QStringLiteral("Audio %1").arg(i + 1) : names[i]);
    IconMain::SetIcon(this, QStringLiteral("AAA"), false);
    Command7_Click();
    Command9_Click();
    Command6_Click();
    lblMontageBGImage->setText(Settings.live.MontageBG);
    lblMontageBGImage->setToolTip(Settings.live.MontageBG);
    // The panel opens on input 1, so its stored key, entry 0, is shown. The label is written
    // directly because a scroll bar already at 0 sends no change when it is set to 0.
    lbltolerance->setText(QString::number(Settings.live.ChromaTolerance[0]));
    setSwatchColour(Vb::toLong(Vb::Val(Settings.live.ChromaColor[0])));
    HScroll1->setValue(Settings.live.ChromaTolerance[0]);
    // Selecting the first row runs File1_Click, which shows that background if it is a picture.
    // Command7_Click() could not do this, since refill() blocks the list's signals.
    if (File1->count() > 0) File1->setCurrentRow(0);
}

void frmMontages::attachPreviews()
{
    Cadmer* player = output();
    if (!player) return;
    // Box i shows the picture layer of input i + 1: box 0 gets layer 3, box 3 gets layer 9.
    for (int i = 0; i < 4; ++i)
        player->SetLayerPreviewWindow(2 * i + 3, picPreview[size_t(i)]);
}

QString frmMontages::backgrounds() const { return App.DataFolder + QStringLiteral("\\Backgrounds"); }

QString frmMontages::newsClips() const { return App.DataFolder + QStringLiteral("\\NewsClips"); }

// Signals are blocked so that emptying the list does not run File1_Click. The old selection is
// dropped, while Image1 goes on showing the picture chosen before the refresh.
void frmMontages::refill(QListWidget* files, const QString& folder, const QString& pattern)
{
    const QSignalBlocker quiet(files);
    files->clear();
    files->addItems(FolderFiles::names(folder, pattern));
}

// A negative background colour becomes 0, so Set Chroma cannot pass the -1 that Clear uses for the
// colour.
qint32 frmMontages::swatchColour() const { return qMax(0, ControlColor::backColor(Picture23)); }

void frmMontages::setSwatchColour(qint32 colour) { ControlColor::setBackColor(Picture23, colour); }

// Counts from 1, as the label does; callers that index arrays subtract 1.
int frmMontages::chromaInput() const { return Vb::toInteger(Vb::Val(lblChromaLayer->text())); }

// Applies all four boxes, whichever one was clicked, to both layers of each input, so a background
// appears and disappears with its picture. Box 2 sets layers 4 and 5 to 255 when ticked and to 0
// when not. Only the alpha changes; the media on the layers is not touched.
void frmMontages::chkShowInput_Click()
{
    Cadmer* player = output();
    if (!player) return;
    for (int n = 1; n <= 4; ++n) {
        const int alpha = chkShowInput[size_t(n - 1)]->isChecked() ? 255 : 0;
        player->SetLayerAlpha(2 * n, alpha);
        player->SetLayerAlpha(2 * n + 1, alpha);
    }
}

// Keys the picture layer, 3 for input 1, with the values now in the controls. Nothing is stored;
// that is left to Save.
void frmMontages::cmdSetChroma_Click()
{
    if (Cadmer* player = output())
        player->SetChromaKey(
            2 * chromaInput() + 1, swatchColour(), Vb::toLong(Vb::Val(lbltolerance->text())));
    // Form_Load could attach the boxes only if an output window was open then. Doing it again
    // gives the previews to one opened since.
    attachPreviews();
}

void frmMontages::cmdClearChroma_Click()
{
    // Takes the key off the output at once, but the stored settings keep the old one until Save is
    // pressed.
    if (Cadmer* player = output()) player->SetChromaKey(2 * chromaInput() + 1, -1, -1);
    HScroll1->setValue(0);
    lbltolerance->setText(QStringLiteral("0"));
    setSwatchColour(PureGreen);
}

void frmMontages::cmdSaveChromaSettings_Click() { SaveChromaSettings(chromaInput() - 1); }

// The background selected in the list is stored and goes on air at once; the
// key goes on air with Set Chroma. With nothing selected the folder is stored
// and nothing is put on the layer.
void frmMontages::SaveChromaSettings(int i)
{
    // The number comes from label text, so it is checked before it is used as an index into
    // ImageChroma.
    if (i < 0 || i > 3) return;
    QListWidgetItem* item = File1->currentItem();
    const QString name = item ? item->text() : QString();
    const QString path = FolderFiles::join(backgrounds(), name);
    const int layer = 2 * (i + 1);
    // The callback refers to local variables of this method, so ChromaKeys::save must run it
    // before returning and must not keep it for later.
    ChromaKeys::save(i, path, swatchColour(), lbltolerance->text(), [&] {
        Cadmer* player = output();
        if (isPicture(name)) {
            // The picture is kept in ImageChroma even when no output window is open; only putting
            // it on the layer needs the player.
            ImageChroma[size_t(i)] = loadPicture(path);
            if (!player) return;
            // The same layer may hold a video from an earlier save, so its media path is replaced
            // by an empty one before the picture is set.
            player->SetMediaLayer(layer, QString(), 0, 0, -1, 255, 0);
            player->SetPictureLayer(layer, ImageChroma[size_t(i)], 0, 0, -1, 255, 0, 0);
        } else if (player && !name.isEmpty()) {
            // A background that is not a picture goes on the layer as media and leaves ImageChroma
            // unchanged.
            ErrorTrap::show(QStringLiteral("Error in Live Views LV"),
                [&] { player->SetMediaLayer(layer, path, 0, 0, -1, 255, 0); });
        }
    });
}

void frmMontages::File1_Click()
{
    QListWidgetItem* item = File1->currentItem();
    // Selecting a video leaves the previous picture in the preview.
    if (!item || !isPicture(item->text())) return;
    Image1->setPixmap(QPixmap::fromImage(loadPicture(FolderFiles::join(backgrounds(), item->text()))));
}

// Unlike a chroma background, which waits for Save, a click here stores the path and puts the
// picture on layer 1 straight away. The path is stored even with no output window open.
void frmMontages::File3_Click()
{
    QListWidgetItem* item = File3->currentItem();
    if (!item) return;
    const QString path = FolderFiles::join(backgrounds(), item->text());
    ChromaKeys::saveMontageBG(path);
    imgMontageBG = loadPicture(path);
    lblMontageBGImage->setText(path);
    lblMontageBGImage->setToolTip(path);
    picCHRBG1 = imgMontageBG;
    if (Cadmer* player = output()) player->SetPictureLayer(1, picCHRBG1, 0, 0, -1, 255, 0, 0);
}

void frmMontages::fileNewsClips_Click()
{
    QListWidgetItem* item = fileNewsClips->currentItem();
    if (!item) return;
    if (Cadmer* player = output())
        player->SetMediaLayer(ClipLayer, FolderFiles::join(newsClips(), item->text()), 0, 0, -1, 0, 1);
}

void frmMontages::Command8_Click()
{
    // Stops the clip by giving its layer an empty path; the input layers are not touched.
    if (Cadmer* player = output()) player->SetMediaLayer(ClipLayer, QString(), 0, 0, 0, 0, 0);
}

// Moving the bar changes the label only; the key on the output stays as it is until Set Chroma.
void frmMontages::HScroll1_Change() { lbltolerance->setText(QString::number(HScroll1->value())); }

void frmMontages::Picture23_Click()
{
    // The target and mode are shared request values and must be set before the picker is shown.
    // The colour has no variable of its own here: swatchColour() reads the background of Picture23
    // when Set Chroma or Save runs.
    ColorPickRequest::PickerTarget = Picture23;
    ColorPickRequest::PickerMode = QStringLiteral("STRCOLOR");
    frmColorPicker::showPicker();
}

void frmMontages::openFolder(const QString& folder) { DesktopOpener::open(WinPath::toLocal(folder)); }

void frmMontages::Command3_Click() { openFolder(newsClips()); }
void frmMontages::Command4_Click() { openFolder(backgrounds()); }
void frmMontages::Command5_Click() { openFolder(backgrounds()); }
void frmMontages::Command6_Click() { refill(fileNewsClips, newsClips(), App.MediaFilePattern); }
void frmMontages::Command7_Click() { refill(File1, backgrounds(), m_backgroundPattern); }
// Pictures only, whatever the edition, because File3_Click loads the chosen file as an image.
// File1 reads the same folder with the wider m_backgroundPattern.
void frmMontages::Command9_Click() { refill(File3, backgrounds(), QStringLiteral("*.jpg;*.bmp")); }

void frmMontages::Command1_Click()
{
    hide();
    // Unloading is put off to the next turn of the event loop, so the window is not destroyed
    // inside its own button's click handler. Unload works by name, hence the check that the window
    // registered under that name is still this one and not a newer panel.
    QTimer::singleShot(0, this, [self = QPointer<frmMontages>(this)] {
        if (self && Forms::find(WindowName) == self) Forms::unload(WindowName);
    });
}

void frmMontages::StyleButton1_Press(int Index)
{
    // Without a registered handler a press does nothing. The handler gets this panel and the
    // zero-based index.
    if (layoutPress()) layoutPress()(*this, Index);
}

void frmMontages::picPreview_Click(int Index)
{
    // Clicking the box of an input acts as the layout button with the same index: box 0 presses
    // button 0. The limit keeps the chroma preview, index 5, from choosing a layout.
    if (Index < 5) StyleButton1_Press(Index);
}
