/*
 * Edits the stored settings of one live input, the one Live.LiveSettingsInput names when Form_Load
 * runs. Loading copies the stored values into the controls, asks the player for its device names
 * and selects the stored card, connector and audio entry by list position. OK checks the texts,
 * gathers the controls into one LiveInputKeys::Values and writes that in a single call. Because
 * list positions are what gets stored, the boxes must keep the order in which the player reported
 * its devices. OK and Exit both end in unloadLater, which closes the preview at once and the
 * window afterwards.
 */
#include "frmTV.h"

#include "LinkResolver.h"
#include "LiveInputKeys.h"
#include "LiveState.h"
#include "core/AppGlobals.h"
#include "core/Forms.h"
#include "core/Settings.h"
#include "media/Cadmer.h"
#include "platform/ErrorTrap.h"
#include "platform/Log.h"
#include "platform/RuntimeError.h"
#include "platform/SharedHelpers.h"
#include "platform/VbValue.h"
#include "playlist/OutputWindow.h"
#include "playlist/frmMovieData.h"
#include "ui/Screenshot.h"
#include "ui/Twips.h"
#include "ui/WindowIcon.h"
#include "ui/frmLoading.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimer>

const QString frmTV::WindowName = QStringLiteral("frmTV");

namespace {

// Gives the separately named settings fields of the inputs one shape. stored() fills it by
// position, so a change in member order must be made there as well.
struct StoredInput {
    QString name, address;
    quint8 useStream;
    qint16 height, width, interlace, card, connector, audioCard;
};

// A number other than 2, 3 or 4 gets the fields of input 1, most of which carry no digit in their
// names. The result is a copy, untouched by later changes to the settings.
StoredInput stored(int input)
{
    const LiveSettings& s = Settings.live;
    switch (input) {
    case 2:
        return { s.FriendlyName2, s.IPAddress2, s.UseIPLive2, s.InHeight2, s.InWidth2, s.InInterlace2,
            s.InCardNo2, s.InputNo2, s.AudioCardNo2 };
    case 3:
        return { s.FriendlyName3, s.IPAddress3, s.UseIPLive3, s.InHeight3, s.InWidth3, s.InInterlace3,
            s.InCardNo3, s.InputNo3, s.AudioCardNo3 };
    case 4:
        return { s.FriendlyName4, s.IPAddress4, s.UseIPLive4, s.InHeight4, s.InWidth4, s.InInterlace4,
            s.InCardNo4, s.InputNo4, s.AudioCardNo4 };
    default:
        return { s.FriendlyName1, s.IPAddress1, s.UseIPLive, s.InHeight, s.InWidth, s.InInterlace, s.InCardNo,
            s.InputNo, s.AudioCardNo };
    }
}

// The names of a device list text, as the window reads it character by
// character: each ";" ends a name.
QStringList names(const QString& text) { return LiveInputs::deviceNames(text); }

// Selects `index` of a list box, -1 choosing nothing; a position the list
// does not hold fails as the list box would.
void select(QComboBox* box, int index)
{
    // QComboBox would quietly take a position past the end as no selection. With two cards listed,
    // a stored card 3 raises the error here instead, while a stored -1 is accepted.
    if (index < -1 || index >= box->count())
        raiseError(Err::InvalidProperty, QStringLiteral("Invalid property value"));
    box->setCurrentIndex(index);
}

// Takes its measures in twips and returns the control with its own type, so that making, naming
// and placing fit in one assignment.
template <class Control>
Control* place(Control* control, const char* name, int left, int top, int width, int height)
{
    control->setObjectName(QString::fromLatin1(name));
    control->setGeometry(twips(left), twips(top), twips(width), twips(height));
    return control;
}

// The 1500 twip limit ends a caption that starts at 240 by 1740, short of the boxes at 1800. The
// Width and Height captions stand closer to their boxes and depend on the width of their words.
QLabel* caption(const QString& text, QWidget* parent, int left, int top)
{
    auto* label = new QLabel(text, parent);
    // As wide as its words, so that it ends before the box it names.
    label->setGeometry(twips(left), twips(top), std::min(twips(1500), label->sizeHint().width()), twips(285));
    return label;
}

}

frmTV::frmTV()
{
    setObjectName(WindowName);
    setWindowTitle(QStringLiteral("Live Input Settings"));
    // These hints leave a title bar without a close button, so the window is left through OK, Exit
    // or Escape.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(twips(6765), twips(8220));
    QFont arial(QStringLiteral("Arial"));
    arial.setPointSizeF(8.25);
    setFont(arial);
    // The player must exist before buildControls, which moves its widget into the first tab, and
    // the controls before connectHandlers, which uses their pointers.
    Cadmer1 = Players::make(this);
    Cadmer1->setObjectName(QStringLiteral("Cadmer1"));
    resolver = new LinkResolver(this);
    buildControls();
    connectHandlers();
}

frmTV::~frmTV()
{
    // Whatever unloads the window, the preview closes first.
    ErrorTrap::ignore(QStringLiteral("TVUNLOAD"), [this] { Cadmer1->Close(); });
    // Deleted before the base class takes down the child widgets, among them Frame1, which holds
    // the player's picture.
    delete Cadmer1;
}

void frmTV::buildControls()
{
    SSTab1 = place(new QTabWidget(this), "SSTab1", 360, 240, 6135, 7335);
    // Both pages are made without a parent because addTab takes them over.
    Frame1 = new QWidget;
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame2 = new QWidget;
    Frame2->setObjectName(QStringLiteral("Frame2"));
    SSTab1->addTab(Frame1, QStringLiteral("Capture Card"));
    SSTab1->addTab(Frame2, QStringLiteral("Links"));

    caption(QStringLiteral("Input Number: "), Frame1, 240, 240);
    lblInputNumber = place(new QLabel(Frame1), "lblInputNumber", 1800, 240, 1500, 285);
    caption(QStringLiteral("Input Name :"), Frame1, 240, 600);
    txtFrName = place(new QLineEdit(Frame1), "txtFrName", 1800, 600, 3615, 315);
    caption(QStringLiteral("Video Card :"), Frame1, 240, 1080);
    cboCard = place(new QComboBox(Frame1), "cboCard", 1800, 1080, 3615, 315);
    cboInputNo = place(new QComboBox(Frame1), "cboInputNo", 1800, 1560, 3615, 315);
    caption(QStringLiteral("Audio Input :"), Frame1, 240, 2040);
    cmbAudio = place(new QComboBox(Frame1), "cmbAudio", 1800, 2040, 3615, 315);
    // Editable so that the box can show words that are no device. The preview and OK read its
    // current index, not its text.
    cmbAudio->setEditable(true);
    cmbAudio->setEditText(QStringLiteral("Audio Input Card"));
    caption(QStringLiteral("Width :"), Frame1, 960, 2640);
    txtWidth = place(new QLineEdit(QStringLiteral("720"), Frame1), "txtWidth", 1800, 2640, 855, 315);
    caption(QStringLiteral("Height :"), Frame1, 2760, 2640);
    txtHeight = place(new QLineEdit(QStringLiteral("576"), Frame1), "txtHeight", 3480, 2640, 735, 315);
    chkInterlace
        = place(new QCheckBox(QStringLiteral("Interlace"), Frame1), "chkInterlace", 4320, 2640, 1215, 315);
    cmdStart = place(new QPushButton(QStringLiteral("Start"), Frame1), "cmdStart", 1800, 3120, 1215, 375);
    QWidget* preview = Cadmer1->widget();
    preview->setParent(Frame1);
    preview->setGeometry(twips(960), twips(3740), twips(4095), twips(2655));
    // Lies over the same spot as the preview and is slightly larger; cboCard_Click shows one and
    // hides the other.
    Picture1 = place(new QLabel(QStringLiteral("IN USE"), Frame1), "Picture1", 960, 3720, 4155, 2700);
    Picture1->setAlignment(Qt::AlignCenter);
    Picture1->setFrameShape(QFrame::Box);
    Picture1->hide();

    chkUseIP = place(
        new QCheckBox(QStringLiteral("Use Streams for Live"), Frame2), "chkUseIP", 240, 360, 3015, 315);
    OptionLinkType[0] = place(
        new QRadioButton(QStringLiteral("Youtube Link"), Frame2), "OptionLinkType", 480, 960, 2415, 315);
    OptionLinkType[1] = place(
        new QRadioButton(QStringLiteral("RTSP Link"), Frame2), "OptionLinkType", 480, 1560, 2415, 315);
    // Set before connectHandlers, so OptionLinkType_Click does not run: the label keeps "URL:"
    // until the operator changes the link type.
    OptionLinkType[0]->setChecked(true);
    Label8 = place(new QLabel(QStringLiteral("URL:"), Frame2), "Label8", 480, 2160, 2415, 285);
    txtIPAddress = place(new QLineEdit(Frame2), "txtIPAddress", 480, 2520, 4935, 285);
    cmdGetYTLink
        = place(new QPushButton(QStringLiteral("Update"), Frame2), "cmdGetYTLink", 480, 3000, 1215, 375);
    // loadSteps shows these again once the player has taken its settings.
    for (QWidget* hidden : std::initializer_list<QWidget*> { chkUseIP, Label8, txtIPAddress })
        hidden->hide();

    Command23 = place(new QPushButton(QStringLiteral("&OK"), this), "Command23", 2117, 7680, 1215, 375);
    Command22 = place(new QPushButton(QStringLiteral("E&xit"), this), "Command22", 3433, 7680, 1215, 375);
    Command23->setDefault(true);
    // Replaces the Alt+X shortcut that Qt takes from the ampersand in the button's text.
    Command22->setShortcut(Qt::Key_Escape);
    Screenshot::attach(this, QStringLiteral("\\PV-LiveSettings"));
}

void frmTV::connectHandlers()
{
    // The signal also comes from selections made in code, so filling the list and selecting the
    // stored card run cboCard_Click without a call of their own.
    ErrorTrap::connect(cboCard, &QComboBox::currentIndexChanged, this,
        QStringLiteral("Error when Choosing the Card C"), [this] { cboCard_Click(); });
    ErrorTrap::connect(cmdStart, &QPushButton::clicked, this,
        QStringLiteral("Error when Starting the Preview TVS"), [this] { cmdStart_Click(); });
    for (int i = 0; i < 2; ++i)
        ErrorTrap::connect(OptionLinkType[size_t(i)], &QRadioButton::toggled, this,
            QStringLiteral("Error when Choosing the Link Type LT"), [this, i](bool on) {
                // A change of link type toggles both buttons, one off and one on; reacting to the
                // one switched on handles the change once.
                if (on) OptionLinkType_Click(i);
            });
    ErrorTrap::connect(cmdGetYTLink, &QPushButton::clicked, this,
        QStringLiteral("Error when Resolving the Link YTL"), [this] { cmdGetYTLink_Click(); });
    ErrorTrap::connect(Command23, &QPushButton::clicked, this,
        QStringLiteral("Error when Saving the Live Input Settings TVOK"), [this] { Command23_Click(); });
    ErrorTrap::connect(Command22, &QPushButton::clicked, this, QStringLiteral("Error when Closing TVX"),
        [this] { Command22_Click(); });
}

void frmTV::Form_Load()
{
    // The page is hidden, not removed: its controls are still filled and read, so OK in another
    // edition writes the stored address back rather than an empty one.
    SSTab1->setTabVisible(1, App.EditionNewsPro == 1);
    try {
        loadSteps();
    } catch (const RuntimeError& e) {
        // The window opens with what was filled so far.
        qCWarning(logLive) << "live input settings load ended:" << e.number() << e.text();
    }
}

void frmTV::loadSteps()
{
    Cadmer1->setInputInterlaced(1);
    Cadmer1->setOutputMode(0);
    Cadmer1->setAudioRouting(0);
    Cadmer1->setOutputOption(false);
    Cadmer1->setRefreshRate(25);
    for (QWidget* w : std::initializer_list<QWidget*> { chkUseIP, Label8, txtIPAddress })
        w->show();
    const int input = Live.LiveSettingsInput;
    // OK reads the input number back from this label, so a later change of Live.LiveSettingsInput
    // does not send the values to another input.
    lblInputNumber->setText(QString::number(input));
    setWindowTitle(App.EditionDisplayName + QStringLiteral(" - Live Settings"));
    const StoredInput s = stored(input);
    txtFrName->setText(s.name);
    txtIPAddress->setText(s.address);
    chkUseIP->setChecked(s.useStream == 1);
    txtHeight->setText(QString::number(s.height));
    txtWidth->setText(QString::number(s.width));
    chkInterlace->setChecked(s.interlace == 1);
    IconMain::SetIcon(this, QStringLiteral("AAA"), false);

    // The player answers with the device names or with a text that starts with "Error". Names and
    // sizes are already in their boxes by now, so a missing device leaves those filled and skips
    // the lists.
    const QString video = Cadmer1->DeviceList(0);
    if (video.left(5) == u"Error") {
        SharedHelpers::ShowMessage(QStringLiteral("Video Input Device Not Found"));
    } else {
        List1 = names(video);
        const QString audio = Cadmer1->DeviceList(1);
        if (audio.left(5) == u"Error")
            SharedHelpers::ShowMessage(QStringLiteral("Audio Input Device Not Found"));
        else
            ListA = names(audio);
        FillDeviceLists();
        cboInputNo->addItems(
            { QStringLiteral("Tuner"), QStringLiteral("Composite"), QStringLiteral("S-Video") });
        // Selected after both lists are filled, because cboCard_Click looks at ListA to decide
        // whether to show the preview.
        select(cboCard, s.card);
        select(cboInputNo, s.connector);
        // 100 is no list position but the mark OK stores for cards named in Command23_Click. It
        // shows as the first entry, while a stored 2 selects entry 2.
        select(cmbAudio, s.audioCard == 100 ? 0 : s.audioCard);
    }
    frmLoading::Unload();
}

void frmTV::FillDeviceLists()
{
    cboCard->clear();
    for (int i = 0; i < List1.size(); ++i) {
        // A card beyond the end of CaptureCardInUse counts as free. A card in use changes its
        // words but keeps its place: of A, B and C with B taken, the list reads A, IN USE, C, and
        // C is still position 2.
        const bool inUse = i < int(Live.CaptureCardInUse.size()) && Live.CaptureCardInUse[size_t(i)] == 1;
        cboCard->addItem(inUse ? QStringLiteral("IN USE") : List1[i]);
    }
    // Qt selects the first item added to an empty box. Undoing that leaves the choice to the
    // caller, and selecting card 0 afterwards still counts as a change and raises the signal.
    cboCard->setCurrentIndex(-1);
    // Without a card the whole capture page is disabled and the audio list is left unfilled.
    if (cboCard->count() == 0) {
        SharedHelpers::ShowMessage(QStringLiteral("No Video Device or Video Device not free"));
        Frame1->setEnabled(false);
        return;
    }
    cmbAudio->clear();
    cmbAudio->addItems(ListA);
    cmbAudio->setCurrentIndex(-1);
}

void frmTV::cboCard_Click()
{
    // Compares with the words FillDeviceLists puts in place of a device name, so the two texts
    // must stay the same.
    if (cboCard->currentText() == u"IN USE") {
        Picture1->show();
        Cadmer1->widget()->hide();
        cmdStart->setEnabled(false);
    } else if (!ListA.isEmpty()) {
        Picture1->hide();
        Cadmer1->widget()->show();
    }
}

void frmTV::cmdStart_Click()
{
    // Works from what the controls show now, not from the stored settings, so a choice can be
    // tried before OK. The interlace setting goes in before the capture starts.
    Cadmer1->setInputInterlaced(chkInterlace->isChecked() ? 1 : 0);
    Cadmer1->StartCapture(cboCard->currentIndex(), cboInputNo->currentIndex(),
        Vb::toInteger(Vb::Val(txtWidth->text())), Vb::toInteger(Vb::Val(txtHeight->text())),
        cmbAudio->currentIndex(), 0);
    Cadmer1->Play();
}

void frmTV::OptionLinkType_Click(int Index)
{
    // Update resolves web pages, so its button goes away for an RTSP link.
    Label8->setText(Index == 0 ? QStringLiteral("Youtube Link") : QStringLiteral("RTSP Link"));
    cmdGetYTLink->setVisible(Index == 0);
}

void frmTV::cmdGetYTLink_Click()
{
    // start() begins a run and this method does not wait for it; resolvedLink collects the result
    // at OK. Both trim the address, so blanks around it do not make it a different one.
    const QString address = txtIPAddress->text().trimmed();
    if (!resolver->start(address))
        SharedHelpers::ShowMessage(
            QStringLiteral("Update takes the address of a web page (http:// or https://)"));
}

QString frmTV::resolvedLink(int input, const QString& address)
{
    // The stored link is the answer wherever no new one applies: another input, an empty address,
    // an RTSP link or streams switched off. The cases below that fail show a message and return it
    // too, so OK still saves the other values.
    QString link = Settings.live.YTAddress1;
    if (input != 1 || address.isEmpty() || !OptionLinkType[0]->isChecked() || !chkUseIP->isChecked())
        return link;
    if (resolver->running()) {
        SharedHelpers::ShowMessage(QStringLiteral("Update has not finished: the stored link stays"));
        return link;
    }
    const QString resolved = resolver->linkFor(address.trimmed());
    if (!resolved.isEmpty()) return resolved;
    SharedHelpers::ShowMessage(QStringLiteral("Error in Youtube Link\nClick Update and try again"));
    return link;
}

// Everything is checked before the first key is written: a refused OK leaves
// the stored settings as they were.
void frmTV::Command23_Click()
{
    frmLoading::instance()->hide();
    const int input = Vb::toInteger(Vb::Val(lblInputNumber->text()));
    if (!LiveInputKeys::sizeFits(txtWidth->text()) || !LiveInputKeys::sizeFits(txtHeight->text())) {
        SharedHelpers::ShowMessage(QStringLiteral("Invalid Width or Height.."));
        return;
    }
    const QString address = txtIPAddress->text();
    const bool streamEdition = App.EditionVideo == 1 || App.EditionMoviePlus == 1 || App.EditionHD == 1
        || App.EditionNewsPro == 1 || App.EditionNews == 1;
    if (input == 1 && !streamEdition && address.left(3).toUpper() == u"RTS") {
        SharedHelpers::ShowMessage(QStringLiteral("Invalid URL.."));
        return;
    }
    LiveInputKeys::Values values;
    values.card = qint16(cboCard->currentIndex());
    values.connector = qint16(cboInputNo->currentIndex());
    values.height = txtHeight->text();
    values.width = txtWidth->text();
    values.interlace = chkInterlace->isChecked() ? 1 : 0;
    values.name = txtFrName->text();
    values.address = address;
    // Asked for after the checks, so a refused OK shows no message about the link.
    values.resolvedLink = resolvedLink(input, address);
    values.useStream = chkUseIP->isChecked() ? 1 : 0;
    // A DV camera on any input, and a Blackmagic WDM card on any input but 1, store 100 instead of
    // the audio position. With audio entry 2 chosen, a Blackmagic card stores 2 on input 1 and 100
    // on input 3.
    const QString card = cboCard->currentText();
    const bool cardAudio = card.startsWith(QLatin1String("Microsoft DV Camera"))
        || (input != 1 && card.startsWith(QLatin1String("Blackmagic WDM Capture")));
    values.audioCard = cardAudio ? 100 : qint16(cmbAudio->currentIndex());
    LiveInputKeys::write(input, values);
    // The operator window may not be loaded. Its input buttons count from 0, so input 1 renames
    // button 0.
    if (frmMovieData* operatorWindow = frmMovieData::loaded(); operatorWindow && input >= 1 && input <= 4)
        operatorWindow->cmdInputSet[size_t(input - 1)]->setText(values.name);
    unloadLater();
}

void frmTV::Command22_Click()
{
    frmLoading::instance()->hide();
    unloadLater();
}

void frmTV::unloadLater()
{
    ErrorTrap::ignore(QStringLiteral("TVUNLOAD"), [this] { Cadmer1->Close(); });
    hide();
    // Runs after the current event, because unloading inside the click would destroy the button
    // whose signal is still being handled. By then the window may be gone or another one may carry
    // its name, hence both tests.
    QTimer::singleShot(0, this, [self = QPointer<frmTV>(this)] {
        if (self && Forms::find(WindowName) == self) Forms::unload(WindowName);
    });
}
