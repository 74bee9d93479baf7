/*
 * Lets the user draw the rectangles of a custom montage on a half-size preview and sends them to
 * the live output. The layout itself lives in held(), outside the window, so button faces can read
 * it without the window; the tick boxes and zoom sliders exist only as controls. Form_Load() must
 * follow construction: it reads the settings file with the handlers held back by m_loading and
 * then calls cmdDisplay_Click() once. Mouse presses and releases on the preview reach the selected
 * slot through eventFilter(). Drawn rectangles go on air with the next display call and reach the
 * file only through Save.
 */
#include "montage/frmCustomLayout.h"

#include "core/AppGlobals.h"
#include "core/Forms.h"
#include "core/SettingsFile.h"
#include "live/LiveOutput.h"
#include "media/Cadmer.h"
#include "platform/ErrorTrap.h"
#include "platform/Log.h"
#include "platform/ProfileFile.h"
#include "platform/RuntimeError.h"
#include "platform/SharedHelpers.h"
#include "platform/TextHelpers.h"
#include "platform/VbValue.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QSignalBlocker>
#include <QSlider>
#include <QTimer>
#include <QVBoxLayout>
#include <optional>

const QString frmCustomLayout::WindowName = QStringLiteral("frmCustomLayout");

namespace {

const QString Section = QStringLiteral("CustomLayout");
const QString ChooseFirst = QStringLiteral("Select the input before selecting the size");
// Index of the fifth slot in the slot arrays, which count from 0.
constexpr int CentreBlock = 4;

// Video and background layer of each slot's input; the centre block is input 2's video.
constexpr int VideoLayer[frmCustomLayout::Slots] { 3, 5, 7, 9, 5 };
// Slots 1 and 4 share layers 5 and 4, so input 2 and its centre block cannot be on air together.
// cmdDisplay_Click() chooses between them.
constexpr int BackgroundLayer[frmCustomLayout::Slots] { 2, 4, 6, 8, 4 };

// Gives null while there is no live output. It is asked again for each action, because the output
// may come or go while this window is open.
Cadmer* output()
{
    LiveOutput* live = LiveOutput::current();
    return live ? &live->player() : nullptr;
}

int frameWidth() { return int(Vb::roundHalfEven(App.VideoFrameWidth)); }
int frameHeight() { return int(Vb::roundHalfEven(App.VideoFrameHeight)); }

// A stored value: the number the key's text starts with, or nothing for a
// missing or empty key or a number the field cannot hold.
std::optional<double> storedNumber(const ProfileFile& file, const QString& key)
{
    QString text;
    if (file.getString(Section, key, 8, &text) == 0) return std::nullopt;
    return Vb::Val(SharedHelpers::CleanApiString(text));
}

// Applies a stored number if there is one and it fits. When the conversion throws, apply() is not
// reached and the current value stays: 300 does not fit the byte of FullScreen1, for example.
template <class Convert, class Apply>
void readInto(const ProfileFile& file, const QString& key, Convert convert, Apply apply)
{
    const std::optional<double> number = storedNumber(file, key);
    if (!number) return;
    try {
        apply(convert(*number));
    } catch (const RuntimeError&) {
        qCWarning(logMontage) << "custom layout: value of" << key << "out of range, kept the current one";
    }
}

}

frmCustomLayout::Held& frmCustomLayout::held()
{
    // Created on the first call and kept until the program ends, so the rectangles outlive the
    // window.
    static Held layout;
    return layout;
}

frmCustomLayout::frmCustomLayout()
{
    setObjectName(WindowName);
    setWindowTitle(QStringLiteral("Customised Output"));
    buildControls();
    connectHandlers();
}

void frmCustomLayout::buildControls()
{
    auto* top = new QVBoxLayout(this);
    auto* background = new QGroupBox(QStringLiteral("Select Screen Background"), this);
    auto* backgroundRow = new QHBoxLayout(background);
    backgroundRow->addWidget(new QLabel(QStringLiteral("Use :"), background));
    const QString backgroundNames[2] { QStringLiteral("Input 1"), QStringLiteral("Image") };
    for (size_t i = 0; i < Option1.size(); ++i) {
        Option1[i] = new QRadioButton(backgroundNames[i], background);
        Option1[i]->setObjectName(QStringLiteral("Option1"));
        backgroundRow->addWidget(Option1[i]);
    }
    top->addWidget(background);

    auto* showRow = new QHBoxLayout;
    showRow->addWidget(new QLabel(QStringLiteral("Show"), this));
    for (size_t i = 0; i < chkShowInput.size(); ++i) {
        const QString name
            = i == CentreBlock ? QStringLiteral("Center Block 2") : QStringLiteral("Input %1").arg(i + 1);
        chkShowInput[i] = new QCheckBox(name, this);
        chkShowInput[i]->setObjectName(QStringLiteral("chkShowInput"));
        showRow->addWidget(chkShowInput[i]);
    }
    top->addLayout(showRow);

    auto* resize = new QGroupBox(QStringLiteral("Resize Input"), this);
    auto* resizeBox = new QVBoxLayout(resize);
    auto* slotRow = new QHBoxLayout;
    for (size_t i = 0; i < Option2.size(); ++i) {
        const QString name = i == CentreBlock ? QStringLiteral("Input 2 Center Block")
                                              : QStringLiteral("Input %1").arg(i + 1);
        // These buttons have another parent than the Option1 pair. Qt makes radio buttons
        // exclusive among siblings, so choosing a slot does not clear the background choice.
        Option2[i] = new QRadioButton(name, resize);
        Option2[i]->setObjectName(QStringLiteral("Option2"));
        slotRow->addWidget(Option2[i]);
    }
    resizeBox->addLayout(slotRow);
    Picture1 = new QWidget(resize);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setAutoFillBackground(true);
    Picture1->setPalette(QPalette(QColor(0xE0, 0xE0, 0xE0)));
    resizeBox->addWidget(Picture1, 0, Qt::AlignHCenter);
    // The marker is a child of the preview, so slot coordinates can be used as its geometry
    // without conversion.
    picPicture = new QWidget(Picture1);
    picPicture->setObjectName(QStringLiteral("picPicture"));
    picPicture->setAutoFillBackground(true);
    picPicture->setPalette(QPalette(Qt::white));
    picPicture->hide();
    picSliders = new QWidget(resize);
    picSliders->setObjectName(QStringLiteral("picSliders"));
    auto* sliders = new QGridLayout(picSliders);
    const auto slider = [&](const QString& name, const QString& caption, int row) {
        sliders->addWidget(new QLabel(caption, picSliders), row, 0);
        auto* s = new QSlider(Qt::Horizontal, picSliders);
        s->setObjectName(name);
        // Symmetric about 0, which stands for no zoom; the value is added to the source size in
        // sendCentreBlock().
        s->setRange(-200, 200);
        sliders->addWidget(s, row, 1);
        return s;
    };
    Slider1 = slider(QStringLiteral("Slider1"), QStringLiteral("Zoom Width"), 0);
    Slider2 = slider(QStringLiteral("Slider2"), QStringLiteral("Zoom Height"), 1);
    // The sliders affect the centre block alone, so Option2_Click() shows them when that slot is
    // chosen.
    picSliders->hide();
    resizeBox->addWidget(picSliders);
    lblWH = new QLabel(resize);
    lblWH->setObjectName(QStringLiteral("lblWH"));
    resizeBox->addWidget(lblWH);
    top->addWidget(resize);

    auto* buttons = new QHBoxLayout;
    cmdDisplay = new QPushButton(QStringLiteral("Update"), this);
    cmdSave = new QPushButton(QStringLiteral("&Save"), this);
    cmdExit = new QPushButton(QStringLiteral("E&xit"), this);
    for (QPushButton* b : { cmdDisplay, cmdSave, cmdExit })
        buttons->addWidget(b);
    top->addLayout(buttons);
}

void frmCustomLayout::connectHandlers()
{
    const QString trap = QStringLiteral("Error in Custom Layout");
    // clicked is emitted for the user's clicks and not by setChecked(), which is why Form_Load()
    // calls Option1_Click() itself.
    for (int i = 0; i < 2; ++i)
        ErrorTrap::connect(
            Option1[size_t(i)], &QRadioButton::clicked, this, trap, [this, i] { Option1_Click(i); });
    for (int i = 0; i < Slots; ++i) {
        // toggled is also emitted when code changes the box, so loading the layout reaches this
        // handler and relies on m_loading to stop it.
        ErrorTrap::connect(
            chkShowInput[size_t(i)], &QCheckBox::toggled, this, trap, [this, i] { chkShowInput_Click(i); });
        ErrorTrap::connect(
            Option2[size_t(i)], &QRadioButton::clicked, this, trap, [this, i] { Option2_Click(i); });
    }
    // valueChanged also fires when code sets a slider. LoadCustomLayout() is covered by m_loading
    // and Picture1_MouseUp() by signal blockers.
    ErrorTrap::connect(Slider1, &QSlider::valueChanged, this, trap, [this] { Slider1_Scroll(); });
    ErrorTrap::connect(Slider2, &QSlider::valueChanged, this, trap, [this] { Slider2_Scroll(); });
    ErrorTrap::connect(cmdDisplay, &QPushButton::clicked, this, trap, [this] { cmdDisplay_Click(); });
    ErrorTrap::connect(cmdSave, &QPushButton::clicked, this, trap, [this] { SaveCustomLayout(); });
    ErrorTrap::connect(cmdExit, &QPushButton::clicked, this, trap, [this] { cmdExit_Click(); });
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    ErrorTrap::connect(escape, &QShortcut::activated, this, trap, [this] { cmdExit_Click(); });
    // The marker covers part of the preview and receives the mouse there itself, so both widgets
    // need the filter.
    Picture1->installEventFilter(this);
    picPicture->installEventFilter(this);
}

// Opening loads the stored layout with every handler held back, sets the
// frame factors and only then puts the layout on air, once.
void frmCustomLayout::Form_Load()
{
    m_slotChosen = false;
    // Half the output size: a 720 x 576 frame gives a 360 x 288 preview. The doubling in
    // cmdDisplay_Click() and the factors in customSlots() of MontageFaces depend on this ratio.
    Picture1->setFixedSize(frameWidth() / 2, frameHeight() / 2);
    lblWH->setText(
        QStringLiteral(" Width : %1 Height : %2").arg(App.VideoFrameWidth).arg(App.VideoFrameHeight));
    // From here the tick box and slider handlers return early, so no half-loaded layout goes on
    // air.
    m_loading = true;
    LoadCustomLayout();
    Option1[held().FullScreen1 == 1 ? 0 : 1]->setChecked(true);
    // Sets which slots can be resized, and turns any stored value other than 1 into 0.
    Option1_Click(held().FullScreen1 == 1 ? 0 : 1);
    // Used by sendCentreBlock(): 1 for a 720 wide frame, 2 for one 1440 wide.
    m_frameScaleX = App.VideoFrameWidth == 720 ? 1 : App.VideoFrameWidth / 720;
    m_frameScaleY = App.VideoFrameWidth == 720 ? 1 : App.VideoFrameHeight / 576;
    m_loading = false;
    // Has to come after m_loading is cleared, since the call returns at once while loading.
    cmdDisplay_Click();
}

void frmCustomLayout::LoadCustomLayout()
{
    const ProfileFile file = ProfileFile::load(SettingsFile::editionIni());
    Held& layout = held();
    // A key that is missing or unusable leaves the value already held, here and in the reads
    // below.
    readInto(file, QStringLiteral("FullScreen1"), Vb::toByte, [&](quint8 v) { layout.FullScreen1 = v; });
    readInto(file, QStringLiteral("zoomwidth"), Vb::toLong, [&](qint32 v) { Slider1->setValue(v); });
    readInto(file, QStringLiteral("zoomheight"), Vb::toLong, [&](qint32 v) { Slider2->setValue(v); });
    // A stored 1 ticks the box and any other number clears it.
    for (int n = 1; n <= Slots; ++n)
        readInto(file, QStringLiteral("ShowCustomInput%1").arg(n), Vb::toInteger,
            [&](qint16 v) { chkShowInput[size_t(n - 1)]->setChecked(v == 1); });
    const std::pair<const char*, qint16 Slot::*> fields[4] { { "CustomTOP", &Slot::Top },
        { "CustomLEFT", &Slot::Left }, { "CustomWIDTH", &Slot::Width }, { "CustomHEIGHT", &Slot::Height } };
    // Reads twenty keys, four fields for five slots, numbered from 1 in the file and from 0 in the
    // array. The field is copied into the lambda by name because a structured binding cannot be
    // captured by reference in C++17.
    for (const auto& [key, field] : fields)
        for (int n = 1; n <= Slots; ++n)
            readInto(file, QString::fromLatin1(key) + QString::number(n), Vb::toInteger,
                [&, field = field](qint16 v) { layout.rects[size_t(n - 1)].*field = v; });
}

void frmCustomLayout::SaveCustomLayout()
{
    const Held& layout = held();
    // The rectangles and the background choice come from the held layout, while the zoom values
    // and ticks come straight from the controls.
    QList<std::pair<QString, QString>> keys { { QStringLiteral("FullScreen1"),
                                                  QString::number(layout.FullScreen1) },
        { QStringLiteral("zoomwidth"), QString::number(Slider1->value()) },
        { QStringLiteral("zoomheight"), QString::number(Slider2->value()) } };
    for (int n = 1; n <= Slots; ++n)
        keys.append({ QStringLiteral("ShowCustomInput%1").arg(n),
            chkShowInput[size_t(n - 1)]->isChecked() ? "1" : "0" });
    const std::pair<const char*, qint16 Slot::*> fields[4] { { "CustomTop", &Slot::Top },
        { "CustomLeft", &Slot::Left }, { "CustomWidth", &Slot::Width }, { "CustomHeight", &Slot::Height } };
    for (const auto& [key, field] : fields)
        for (int n = 1; n <= Slots; ++n)
            keys.append({ QString::fromLatin1(key) + QString::number(n),
                QString::number(layout.rects[size_t(n - 1)].*field) });
    // A failed write is logged and not reported to the user; the layout in memory stays as it is.
    if (!ProfileFile::writeStrings(SettingsFile::editionIni(), Section, keys))
        qCWarning(logMontage) << "custom layout: the settings file could not be written";
}

void frmCustomLayout::cmdDisplay_Click()
{
    Cadmer* player = output();
    // Also the guard that keeps the display quiet while the layout loads.
    if (!player || m_loading) return;
    const int w = frameWidth(), h = frameHeight();
    const auto send = [&](int layer, const Slot& s, int sourceWidth, int sourceHeight) {
        // Slots are stored in preview pixels, so they are doubled: a slot 180 wide goes out 360
        // wide.
        player->SetLayerRect(
            layer, 2 * s.Left, 2 * s.Top, 2 * s.Width, 2 * s.Height, sourceWidth, sourceHeight);
        player->SetLayerAlpha(layer, 255);
    };
    // Video and background get the same rectangle, so the background stays behind its own input.
    const auto place = [&](int slot) {
        send(VideoLayer[slot], held().rects[size_t(slot)], w, h);
        send(BackgroundLayer[slot], held().rects[size_t(slot)], w, h);
    };
    // One case at most applies. With input 1 behind, its two layers fill the frame; otherwise a
    // ticked centre block goes before input 2's own slot, because both use the same layers.
    if (held().FullScreen1 == 1) {
        for (int layer : { 3, 2 }) {
            player->SetLayerRect(layer, 0, 0, w, h, w, h);
            player->SetLayerAlpha(layer, 255);
        }
    } else if (chkShowInput[CentreBlock]->isChecked()) {
        // The centre block needs its own source size, so it does not go through place().
        // sendCentreBlock() leaves the alpha alone, which is why it is raised here.
        sendCentreBlock();
        player->SetLayerAlpha(VideoLayer[CentreBlock], 255);
    } else if (chkShowInput[1]->isChecked()) {
        place(1);
    }
    // Slot 1 is missing because the cases above have dealt with input 2.
    for (int slot : { 0, 2, 3 })
        if (chkShowInput[size_t(slot)]->isChecked()) place(slot);
}

// The centre block shows the middle third of input 2, widened or narrowed by the zoom sliders.
void frmCustomLayout::sendCentreBlock()
{
    Cadmer* player = output();
    if (!player) return;
    // On a 720 wide frame this is 240 plus the slider, so a slider at 60 shows 300 pixels of the
    // source. More source in the same slot makes the picture look smaller, less makes it larger.
    const int sourceWidth
        = int(Vb::roundHalfEven(App.VideoFrameWidth / 3 * m_frameScaleX + Slider1->value()));
    const int sourceHeight
        = int(Vb::roundHalfEven(App.VideoFrameHeight / 3 * m_frameScaleY + Slider2->value()));
    const Slot& s = held().rects[CentreBlock];
    // Only the rectangle is sent, so moving a slider does not make a hidden block visible.
    player->SetLayerRect(
        VideoLayer[CentreBlock], 2 * s.Left, 2 * s.Top, 2 * s.Width, 2 * s.Height, sourceWidth, sourceHeight);
}

void frmCustomLayout::Option1_Click(int Index)
{
    const bool inputBehind = Index == 0;
    // Input 1 fills the frame when it is the background, so its slot cannot be chosen for resizing
    // then. Nothing is sent to the player here; the choice takes effect with the next display
    // call.
    Option2[0]->setEnabled(!inputBehind);
    Option2[CentreBlock]->setEnabled(!inputBehind);
    held().FullScreen1 = inputBehind ? 1 : 0;
}

void frmCustomLayout::Option2_Click(int Index)
{
    m_selectedSlot = Index;
    m_slotChosen = true;
    Slot& slot = held().rects[size_t(Index)];
    // A slot without a size becomes one pixel, so the marker has something to show. The zero test
    // in customSlots() of MontageFaces then counts it as a real slot.
    if (slot.Width == 0) slot.Width = 1;
    if (slot.Height == 0) slot.Height = 1;
    showMarker(slot);
    picSliders->setVisible(Index == CentreBlock);
}

void frmCustomLayout::chkShowInput_Click(int Index)
{
    if (m_loading) return;
    Cadmer* player = output();
    if (player) {
        const int alpha = chkShowInput[size_t(Index)]->isChecked() ? 255 : 0;
        // The centre block stands for input 2 here, whose layers it shares.
        const int input = Index == CentreBlock ? 1 : Index;
        // cmdDisplay_Click() raises alpha but does not lower it, so hiding an unticked slot has to
        // happen here.
        player->SetLayerAlpha(VideoLayer[input], alpha);
        player->SetLayerAlpha(BackgroundLayer[input], alpha);
    }
    // Restores what the change uncovered. If the centre block is unticked while input 2 is ticked
    // and input 1 is not the background, the shared layers were just hidden and now return in
    // input 2's own slot.
    cmdDisplay_Click();
}

void frmCustomLayout::Picture1_MouseDown(int, int, double X, double Y)
{
    if (!m_slotChosen) {
        SharedHelpers::ShowMessage(ChooseFirst);
        return;
    }
    Slot& slot = held().rects[size_t(m_selectedSlot)];
    // Stores the starting corner. Width and height keep their old values until the button is
    // released.
    slot.Top = Vb::toInteger(Y);
    slot.Left = Vb::toInteger(X);
}

// A rectangle drawn right to left or bottom to top is kept with its corners in order.
void frmCustomLayout::Picture1_MouseUp(int, int, double X, double Y)
{
    if (!m_slotChosen) {
        SharedHelpers::ShowMessage(ChooseFirst);
        return;
    }
    Slot& slot = held().rects[size_t(m_selectedSlot)];
    const qint16 x = Vb::toInteger(X), y = Vb::toInteger(Y);
    // The size must be taken before Left and Top change. A drag from 100, 80 to 40, 120 gives a
    // width of 60 and a height of 40, and then Left 40 and Top 80.
    slot.Width = qint16(std::abs(x - slot.Left));
    slot.Height = qint16(std::abs(y - slot.Top));
    slot.Left = std::min(slot.Left, x);
    slot.Top = std::min(slot.Top, y);
    showMarker(slot);
    // Resetting the zoom would otherwise run the slider handlers and send the centre block at
    // once. The new rectangle waits for the next display call.
    const QSignalBlocker block1(Slider1), block2(Slider2);
    Slider1->setValue(0);
    Slider2->setValue(0);
}

// Hides the marker and leaves the slot's rectangle unchanged, which frees the preview below it for
// a new drag.
void frmCustomLayout::picPicture_Click() { picPicture->hide(); }

void frmCustomLayout::Slider1_Scroll()
{
    if (!m_loading) sendCentreBlock();
}

// Both sliders share one path, because sendCentreBlock() reads the two values together.
void frmCustomLayout::Slider2_Scroll() { Slider1_Scroll(); }

void frmCustomLayout::cmdExit_Click()
{
    hide();
    // Unloading waits for the next turn of the event loop, so the window is not taken down inside
    // the handler of its own button or shortcut. By then another window may have its name, hence
    // the check that the registered one is still this one.
    QTimer::singleShot(0, this, [self = QPointer<frmCustomLayout>(this)] {
        if (self && Forms::find(WindowName) == self) Forms::unload(WindowName);
    });
}

void frmCustomLayout::showMarker(const Slot& slot)
{
    // Preview pixels, not doubled, as the marker lives on the preview.
    picPicture->setGeometry(slot.Left, slot.Top, slot.Width, slot.Height);
    picPicture->show();
}

bool frmCustomLayout::eventFilter(QObject* watched, QEvent* event)
{
    const auto type = event->type();
    // The cast below is valid only for mouse events, so everything else is passed on first.
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease) return false;
    const QPointF at = static_cast<QMouseEvent*>(event)->position();
    // Qt calls the filter directly and not through ErrorTrap::connect(), so the mouse handlers
    // need their own trap here, with the same title.
    ErrorTrap::show(QStringLiteral("Error in Custom Layout"), [&] {
        if (watched == picPicture) {
            // A press on the marker is swallowed without effect, and the release hides it. To draw
            // where the marker stands, the user has to click it away first.
            if (type == QEvent::MouseButtonRelease) picPicture_Click();
        } else if (type == QEvent::MouseButtonPress) {
            Picture1_MouseDown(1, 0, at.x(), at.y());
        } else {
            Picture1_MouseUp(1, 0, at.x(), at.y());
        }
    });
    // Stops presses and releases here, whichever mouse button was used, so the widgets do not
    // process them as well.
    return true;
}
