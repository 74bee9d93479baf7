/*
 * Builds the chroma key controls inside a page of the operator window and turns their clicks into
 * calls on the output's player. The constructor builds, connects and then loads, and the loading
 * relies on the slider already being connected. The controls themselves hold the working values:
 * the labels carry the background path and the tolerance, the swatch's back colour is the key
 * colour. Choosing a file or pressing Apply goes through SetChromaNow, which reads them, while
 * Save hands them to ChromaKeys. Choosing another input overwrites them with that input's stored
 * keys, so unsaved edits are dropped.
 */
#include "ChromaPanel.h"

#include "ChromaKeys.h"
#include "ui/ClickWatch.h"
#include "FolderFiles.h"
#include "LiveOutput.h"
#include "LiveState.h"
#include "core/AppGlobals.h"
#include "core/DesktopOpener.h"
#include "core/Settings.h"
#include "media/Cadmer.h"
#include "platform/ErrorTrap.h"
#include "platform/Log.h"
#include "platform/PictureFile.h"
#include "platform/RuntimeError.h"
#include "platform/SharedHelpers.h"
#include "platform/VbValue.h"
#include "platform/WinPath.h"
#include "playlist/SessionState.h"
#include "playlist/frmMovieData.h"
#include "ui/ControlColor.h"
#include "ui/frmColorPicker.h"

#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>

namespace {

// 65280 is 255 * 256: the green byte full, the other two zero.
constexpr qint32 PureGreen = 65280;

// The last three characters in upper case, not the part after the dot: "sky.jpg" gives JPG, but
// "sky.jpeg" gives PEG and so counts as neither picture nor video.
QString extension(const QString& path) { return path.right(3).toUpper(); }
bool isPicture(const QString& path) { return extension(path) == u"JPG" || extension(path) == u"BMP"; }
bool isVideo(const QString& path) { return extension(path) == u"AVI" || extension(path) == u"MPG"; }

QImage loadPicture(const QString& path) { return PictureFile::read(WinPath::toLocal(path), path, logLive()); }

QPushButton* button(const QString& name, const QString& caption, QWidget* parent)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    return b;
}

}

ChromaPanel::ChromaPanel(frmMovieData& window)
    : QWidget(window.Picture19)
{
    setObjectName(QStringLiteral("ChromaPanel"));
    buildControls(window.Picture19);
    connectHandlers();
    load();
}

// The panel is found through the window's tree of child widgets, so no pointer to it has to be
// kept or reset when the window goes away.
ChromaPanel* ChromaPanel::hosted()
{
    frmMovieData* window = frmMovieData::loaded();
    return window ? window->findChild<ChromaPanel*>() : nullptr;
}

void ChromaPanel::buildControls(QWidget* page)
{
    auto* grid = new QGridLayout(this);
    Frame1 = new QWidget(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    auto* inputs = new QHBoxLayout(Frame1);
    inputs->addWidget(new QLabel(QStringLiteral("Select Live"), Frame1));
    for (int i = 0; i < 4; ++i) {
        Option1[size_t(i)] = new QRadioButton(QStringLiteral(" %1").arg(i + 1), Frame1);
        Option1[size_t(i)]->setObjectName(QStringLiteral("Option1"));
        inputs->addWidget(Option1[size_t(i)]);
    }
    // Checked before the handlers are connected, so this does not run Option1_Click; load() fills
    // in input 1's values instead.
    Option1[0]->setChecked(true);
    grid->addWidget(Frame1, 0, 0, 1, 3);

    fileBG = new QListWidget(this);
    fileBG->setObjectName(QStringLiteral("fileBG"));
    grid->addWidget(fileBG, 1, 0, 4, 1);
    lblBackImage = new QLabel(this);
    lblBackImage->setObjectName(QStringLiteral("lblBackImage"));
    grid->addWidget(lblBackImage, 1, 1, 1, 2);
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setFixedSize(160, 120);
    Image1->setScaledContents(true);
    grid->addWidget(Image1, 2, 1, 1, 2);

    grid->addWidget(new QLabel(QStringLiteral("Transparent Color :"), this), 3, 1);
    Picture23 = new QWidget(this);
    Picture23->setObjectName(QStringLiteral("Picture23"));
    Picture23->setFixedSize(40, 20);
    grid->addWidget(Picture23, 3, 2);
    HScroll1 = new QScrollBar(Qt::Horizontal, this);
    HScroll1->setObjectName(QStringLiteral("HScroll1"));
    HScroll1->setRange(0, 255);
    HScroll1->setPageStep(10);
    grid->addWidget(HScroll1, 4, 1);
    lbltolerance = new QLabel(QStringLiteral("0"), this);
    lbltolerance->setObjectName(QStringLiteral("lbltolerance"));
    grid->addWidget(lbltolerance, 4, 2);

    auto* buttons = new QHBoxLayout;
    Command56 = button(QStringLiteral("Command56"), QStringLiteral("Apply"), this);
    Command57 = button(QStringLiteral("Command57"), QStringLiteral("Clear"), this);
    cmdSaveChromaSettings = button(QStringLiteral("cmdSaveChromaSettings"), QStringLiteral("Save"), this);
    cmdOpenChromaBG = button(QStringLiteral("cmdOpenChromaBG"), QStringLiteral("Open Folder"), this);
    Command13 = button(QStringLiteral("Command13"), QStringLiteral("Refresh"), this);
    for (QWidget* b : { Command56, Command57, cmdSaveChromaSettings, cmdOpenChromaBG, Command13 })
        buttons->addWidget(b);
    grid->addLayout(buttons, 5, 0, 1, 3);

    // A widget can have only one layout, so one that the page already has is reused.
    auto* pageLayout = page->layout() ? page->layout() : new QVBoxLayout(page);
    pageLayout->addWidget(this);
}

void ChromaPanel::connectHandlers()
{
    ErrorTrap::connect(fileBG, &QListWidget::itemClicked, this,
        QStringLiteral("Error when Choosing the Background FBG"), [this] { fileBG_Click(); });
    // A change of input toggles two buttons, the one going off and the one coming on. Only the
    // latter loads its keys.
    for (int i = 0; i < 4; ++i)
        ErrorTrap::connect(Option1[size_t(i)], &QRadioButton::toggled, this,
            QStringLiteral("Error when Choosing the Input OPT"), [this, i](bool on) {
                if (on) Option1_Click(i);
            });
    ClickWatch::onClick(Picture23, QStringLiteral("Error when Picking the Colour PCK"),
        [this](QPoint) { Picture23_Click(); });
    ErrorTrap::connect(HScroll1, &QScrollBar::valueChanged, this,
        QStringLiteral("Error when Setting the Tolerance TOL"), [this] { HScroll1_Change(); });
    ErrorTrap::connect(Command56, &QPushButton::clicked, this,
        QStringLiteral("Error when Applying the Chroma APC"), [this] { Command56_Click(); });
    ErrorTrap::connect(Command57, &QPushButton::clicked, this,
        QStringLiteral("Error when Clearing the Chroma CLC"), [this] { Command57_Click(); });
    ErrorTrap::connect(cmdSaveChromaSettings, &QPushButton::clicked, this,
        QStringLiteral("Error when Saving the Chroma Settings SCS"),
        [this] { cmdSaveChromaSettings_Click(); });
    ErrorTrap::connect(cmdOpenChromaBG, &QPushButton::clicked, this,
        QStringLiteral("Error when Opening the Folder OCB"), [this] { cmdOpenChromaBG_Click(); });
    ErrorTrap::connect(Command13, &QPushButton::clicked, this,
        QStringLiteral("Error when Reading the Folder C13"), [this] { Command13_Click(); });
}

// Shows input 1's stored keys, to match SelectedChromaInput's starting value of 0. Settings and
// App have to be filled before the panel is created, since the pattern and the enabling of Frame1
// are worked out only here.
void ChromaPanel::load()
{
    const LiveSettings& live = Settings.live;
    lbltolerance->setText(QString::number(live.ChromaTolerance[0]));
    setSwatchColour(Vb::toLong(Vb::Val(live.ChromaColor[0])));
    // Moving the slider runs HScroll1_Change, which rewrites the label. A stored 300 is held to
    // the slider's 255, and the label follows. A stored 0 moves nothing, which is why the label is
    // also set directly above.
    HScroll1->setValue(live.ChromaTolerance[0]);
    lblBackImage->setText(live.ChromaImage[0]);
    m_pattern
        = App.EditionNewsPro == 1 ? QStringLiteral("*.jpg;*.bmp") : QStringLiteral("*.jpg;*.bmp;*.avi;*.mpg");
    // Needs m_pattern, so it comes after the choice of pattern.
    Command13_Click();
    // Where the frame is disabled the operator cannot leave input 1.
    Frame1->setEnabled(App.EditionDisplayName == u"Pellior 3");
}

QString ChromaPanel::folder() const
{
    // The empty folder of the radio edition makes FolderFiles::names return an empty list.
    return App.EditionRadio == 1 ? QString() : App.DataFolder + QStringLiteral("\\Backgrounds");
}

QString ChromaPanel::backImage() const { return lblBackImage->text(); }

// The colour is read back from the swatch itself, so whatever last set its back colour decides the
// key. A negative colour counts as 0, black.
qint32 ChromaPanel::swatchColour() const { return qMax(0, ControlColor::backColor(Picture23)); }

void ChromaPanel::setSwatchColour(qint32 colour) { ControlColor::setBackColor(Picture23, colour); }

void ChromaPanel::showPreview(const QImage& picture)
{
    // The full picture is kept because SetChromaNow puts it on the output; the label only shows it
    // scaled to 160 x 120.
    Image1Picture = picture;
    Image1->setPixmap(QPixmap::fromImage(picture));
}

// Works in three steps: refresh the preview, put the montage background on layer 1 in the news
// editions, then key the chosen file outside the plain news edition. Nothing happens without a
// live session unless ChromaOnVideo is set, nor while a clip runs over live.
void ChromaPanel::SetChromaNow(const QString& filenameX)
{
    // The request is taken and reset before the early return, so a call that does nothing else
    // still uses it up and it cannot affect a later one.
    const bool pending = Live.ChromaOnVideoPending == 1;
    Live.ChromaOnVideoPending = 0;
    if ((Settings.playout.ChromaOnVideo == 0 && Session.LiveSessionActive == 0) || Session.ClipOverLive == 1)
        return;
    if (FolderFiles::exists(filenameX) && isPicture(filenameX)) showPreview(loadPicture(filenameX));
    const QString montage = Settings.live.MontageBG;
    if (FolderFiles::exists(montage) && isPicture(montage)) imgUsedInPellior = loadPicture(montage);
    // With no output window open there is no player to key.
    LiveOutput* live = LiveOutput::current();
    if (live && (App.EditionNews == 1 || App.EditionNewsPro == 1)) {
        if (isPicture(montage))
            live->player().SetPictureLayer(1, imgUsedInPellior, 0, 0, -1, 255, 0, 0);
        else
            live->player().SetMediaLayer(1, montage, 0, 0, -1, 255, 0);
    }
    if (App.EditionNews != 1 && (isPicture(filenameX) || isVideo(filenameX))) {
        try {
            const int tolerance = Vb::toLong(Vb::Val(lbltolerance->text()));
            // Keying needs an open output, input 1 selected and a tolerance above 0. Otherwise
            // only the background label below changes.
            if (live && SelectedChromaInput == 0 && tolerance > 0) {
                Cadmer& player = live->player();
                // A pending request keys the main video over the picture on layer 49; any other
                // call works on input 1's layers.
                if (pending) {
                    player.SetPictureLayer(49, Image1Picture, 0, 0, -1, 255, 0, 0);
                    player.SetChromaKey(-1, swatchColour(), tolerance);
                } else {
                    if (isPicture(filenameX)) {
                        player.SetMediaLayer(2, QString(), 0, 0, -1, 255, 0);
                        player.SetPictureLayer(2, Image1Picture, 0, 0, -1, 255, 0, 0);
                    } else {
                        player.SetMediaLayer(2, filenameX, 0, 0, -1, 255, 0);
                    }
                    player.SetChromaKey(3, swatchColour(), tolerance);
                }
            }
            // Reached with or without an output, so the file is still there for Save. A
            // RuntimeError from the player skips it and leaves the old path.
            lblBackImage->setText(filenameX);
        } catch (const RuntimeError& e) {
            SharedHelpers::ShowMessage(QStringLiteral("Cannot set Chroma...") + QString::number(e.number()));
            return;
        }
    }
    set_color();
}

void ChromaPanel::fileBG_Click()
{
    QListWidgetItem* item = fileBG->currentItem();
    // Set before SetChromaNow, which may return early; the choice is then still shown and can be
    // saved.
    lblBackImage->setText(FolderFiles::join(folder(), item ? item->text() : QString()));
    SetChromaNow(lblBackImage->text());
}

// Only loads the stored keys of the chosen input into the controls; the output stays as it is
// until a file is chosen or Apply is pressed.
void ChromaPanel::Option1_Click(int Index)
{
    SelectedChromaInput = Index;
    const LiveSettings& live = Settings.live;
    lbltolerance->setText(QString::number(live.ChromaTolerance[Index]));
    setSwatchColour(Vb::toLong(Vb::Val(live.ChromaColor[Index])));
    HScroll1->setValue(live.ChromaTolerance[Index]);
    lblBackImage->setText(live.ChromaImage[Index]);
}

void ChromaPanel::Picture23_Click()
{
    // Target and mode are shared static values, so both have to be set before the picker is shown.
    ColorPickRequest::PickerTarget = Picture23;
    ColorPickRequest::PickerMode = QStringLiteral("STRCOLOR");
    frmColorPicker::showPicker();
}

void ChromaPanel::HScroll1_Change() { lbltolerance->setText(QString::number(HScroll1->value())); }

void ChromaPanel::Command56_Click()
{
    // SetChromaNow makes this same test, but the StopChroma branch does not pass through it.
    // Without the test here, a slider at 0 could stop the chroma while a clip runs over live.
    if ((Settings.playout.ChromaOnVideo == 0 && Session.LiveSessionActive == 0) || Session.ClipOverLive == 1)
        return;
    if (HScroll1->value() != 0)
        SetChromaNow(lblBackImage->text());
    else if (LiveOutput* live = LiveOutput::current())
        live->StopChroma(SelectedChromaInput);
}

// Takes the key off the output and resets tolerance and colour. The background path stays, and the
// stored keys change only if Save follows.
void ChromaPanel::Command57_Click()
{
    if (LiveOutput* live = LiveOutput::current()) live->player().SetChromaKey(3, -1, -1);
    HScroll1->setValue(0);
    // A slider already at 0 sends no change signal, so the label is set here as well.
    lbltolerance->setText(QStringLiteral("0"));
    setSwatchColour(PureGreen);
}

void ChromaPanel::cmdSaveChromaSettings_Click() { SaveChromaSettings(SelectedChromaInput); }

// Stores what the controls show now under input i, whichever input is selected; ChromaKeys::save
// ignores an index outside 0-3.
void ChromaPanel::SaveChromaSettings(int i)
{
    ChromaKeys::save(i, lblBackImage->text(), swatchColour(), lbltolerance->text());
}

void ChromaPanel::cmdOpenChromaBG_Click() { DesktopOpener::open(WinPath::toLocal(folder())); }

void ChromaPanel::Command13_Click()
{
    // addItems appends, so without the clearing a refresh would list each file twice.
    fileBG->clear();
    fileBG->addItems(FolderFiles::names(folder(), m_pattern));
}
