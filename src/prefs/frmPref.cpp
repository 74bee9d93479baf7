/*
 * Connects the settings dialog's controls to their handlers and carries those handlers out. Some
 * handlers act on the running output at once and do nothing while it is off air; others change the
 * shared settings, start desktop tools or open further windows. The controls themselves hold the
 * values being edited: the bar preview, for example, gets a copy of the boxes through barTiming()
 * and hands the confirmed values back through takeBarTiming(). The controls must exist before the
 * handlers are connected, and setting a control from code can run its handler too, which is why
 * some handlers look at a flag first.
 */
#include "frmPref.h"

#include "DecoderCheck.h"
#include "DesktopPrograms.h"
#include "OutputOnAir.h"
#include "PrefControls.h"
#include "RunAtStartup.h"
#include "core/AppGlobals.h"
#include "core/Forms.h"
#include "core/Settings.h"
#include "engine/Links.h"
#include "engine/OverlaysLink.h"
#include "engine/PlayLog.h"
#include "engine/frmPlay.h"
#include "frmViewFLC.h"
#include "media/Cadmer.h"
#include "platform/ErrorTrap.h"
#include "media/MpvCodecs.h"
#include "platform/RuntimeError.h"
#include "platform/SharedHelpers.h"
#include "platform/VbValue.h"
#include "platform/WinPath.h"
#include "ui/Screenshot.h"
#include "ui/frmColorPicker.h"
#include "ui/frmLoading.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTabWidget>
#include <algorithm>
#include <cmath>

namespace {

// Every handler runs inside the error trap, so no error leaves a signal.
template <class Sender, class Signal, class Handler>
void on(frmPref* window, Sender* sender, Signal signal, Handler handler)
{
    ErrorTrap::connect(sender, signal, window, QStringLiteral("Error in Settings PREF"), handler);
}

QString numberText(double value) { return Vb::Str(value).trimmed(); }

// Places a box of the squeeze preview; a place the box cannot take is ignored.
void place(QWidget* box, double left, double top, double width, double height)
{
    // Converting a double that is not finite or does not fit into an int is undefined, so such
    // values are turned away before the rounding. Left and top may be negative; width and height
    // may not, as the next check sees to.
    for (double v : { left, top, width, height })
        if (!std::isfinite(v) || std::abs(v) > 100000) return;
    if (width < 0 || height < 0) return;
    box->setGeometry(int(Vb::roundHalfEven(left)), int(Vb::roundHalfEven(top)), int(Vb::roundHalfEven(width)),
        int(Vb::roundHalfEven(height)));
}

}

frmPref::frmPref()
{
    // The build comes first because connecting needs the widgets. It also means that the starting
    // values set during the build, such as 10 on the volume slider, reach no handler.
    buildControls();
    connectHandlers();
    // The lambda reads the tab index when it is called, not here, so a picture taken on the third
    // tab is named \frmPref2.
    Screenshot::attach(
        this, [this] { return QStringLiteral("\\frmPref") + QString::number(SSTab1->currentIndex()); });
}

frmPref::~frmPref() = default;

void frmPref::connectHandlers()
{
    on(this, cmdOK, &QPushButton::clicked, [this] { cmdOK_Click(); });
    on(this, cmdCancel, &QPushButton::clicked, [this] { cmdCancel_Click(); });
    on(this, cmdSupportTicket, &QPushButton::clicked, [this] { cmdSupportTicket_Click(); });
    on(this, Command11, &QPushButton::clicked, [this] { Command11_Click(); });
    on(this, SSTab1, &QTabWidget::currentChanged, [this](int tab) { SSTab1_Click(tab); });
    // stateChanged also fires when code sets the box. Filling the dialog therefore runs these
    // handlers, and those that must stay quiet then check LoadDone or SuppressRunClick.
    on(this, Check3, &QCheckBox::stateChanged, [this] { Check3_Click(); });
    on(this, Check4, &QCheckBox::stateChanged, [this] { Check4_Click(); });
    on(this, chkContMovName, &QCheckBox::stateChanged, [this] { chkContMovName_Click(); });
    on(this, Check5, &QCheckBox::stateChanged, [this] { Check5_Click(); });
    on(this, Check10, &QCheckBox::stateChanged, [this] { Check10_Click(); });
    on(this, chkRun, &QCheckBox::stateChanged, [this] { chkRun_Click(); });
    // A change of choice toggles two buttons, the old one off and the new one on. Only the one
    // going on counts, so the handler runs once per change.
    for (int i = 0; i < 4; ++i)
        on(this, OptionDisplay[i], &QRadioButton::toggled, [this, i](bool on) {
            if (on) OptionDisplay_Click(i);
        });
    on(this, txtEmSize, &QLineEdit::textChanged, [this] { txtEmSize_Change(); });
    // itemClicked comes from the user's click alone; selecting a row from code leaves the label as
    // it is.
    on(this, File1, &QListWidget::itemClicked, [this] { File1_Click(); });
    on(this, fileVbanners, &QListWidget::itemClicked, [this] { fileVbanners_Click(); });
    on(this, Slider1, &QSlider::actionTriggered, [this] { Slider1_Scroll(); });
    on(this, Slider1, &QSlider::valueChanged, [this] { Slider1_Change(); });
    const std::pair<QPushButton*, void (frmPref::*)()> clicks[] = { { cmdStart, &frmPref::cmdStart_Click },
        { Command6, &frmPref::Command6_Click }, { Command16, &frmPref::Command16_Click },
        { Command20, &frmPref::Command20_Click }, { Command7, &frmPref::Command7_Click },
        { Command8, &frmPref::Command8_Click }, { Command1, &frmPref::Command1_Click },
        { cmdOpenPNG2, &frmPref::cmdOpenPNG2_Click }, { cmdOpenPNG, &frmPref::cmdOpenPNG_Click },
        { Command13, &frmPref::Command13_Click }, { cmdOpenSWF, &frmPref::cmdOpenSWF_Click },
        { Command21, &frmPref::Command21_Click }, { Command4, &frmPref::Command4_Click },
        { Command15, &frmPref::Command15_Click }, { Command2, &frmPref::Command2_Click },
        { Command9, &frmPref::Command9_Click }, { Command17, &frmPref::Command17_Click },
        { Command18, &frmPref::Command18_Click }, { Command19, &frmPref::Command19_Click } };
    // The pointer is copied into the lambda under its own name because C++17 does not let a lambda
    // capture a structured binding directly.
    for (const auto& [button, handler] : clicks)
        on(this, button, &QPushButton::clicked, [this, handler = handler] { (this->*handler)(); });
}

bool frmPref::eventFilter(QObject* watched, QEvent* event)
{
    // A QLabel has no clicked signal, so the press on the colour field is caught here; the build
    // installs this filter on it. A filter call comes through no connection, so the error trap is
    // entered by hand. The base class then decides what becomes of the event.
    if (watched == picFLCCOLOR && event->type() == QEvent::MouseButtonPress)
        ErrorTrap::show(QStringLiteral("Error in Settings PREF"), [this] { picFLCCOLOR_Click(); });
    return ModelessDialog::eventFilter(watched, event);
}

void frmPref::cmdCancel_Click() { close(); }

void frmPref::Command11_Click() { picMsg->hide(); }

// Tabs count from 0, so the panel shows on Scrolls, Videos and Vertical Ads and is hidden on the
// others.
void frmPref::SSTab1_Click(int tab) { Picture2->setVisible(tab >= 1 && tab <= 3); }

// Live switches: they act on the output while it is on air; Save stores the setting.

void frmPref::Check3_Click()
{
    if (!OutputOnAir::onAir()) return;
    const int state = PrefControls::state(Check3);
    // Bars that are already showing are not asked for a second time. A state other than 0 or 1
    // changes nothing.
    if (state == 1 && Links::call(&OverlaysLink::MagicBarsAreShowing) == 0)
        Links::call(&OverlaysLink::showMagicBarsNow);
    else if (state == 0)
        Links::call(&OverlaysLink::HideMagicBars);
}

void frmPref::Check4_Click()
{
    if (!OutputOnAir::onAir()) return;
    const int state = PrefControls::state(Check4);
    if (state == 1)
        Links::call(&OverlaysLink::ShowTimeBoxNow);
    else if (state == 0)
        Links::call(&OverlaysLink::HideTimeBoxNow);
}

void frmPref::chkContMovName_Click()
{
    // The load sets this box too; until LoadDone is true the output must not react to it.
    if (!LoadDone || !OutputOnAir::onAir()) return;
    frmPlay* output = OutputOnAir::window();
    if (!output) return;
    const int state = PrefControls::state(chkContMovName);
    if (state == 1)
        output->ShowMovieNameContinuous();
    else if (state == 0)
        output->HideMovieNameContinuous();
}

void frmPref::Slider1_Scroll()
{
    // actionTriggered arrives before the slider has taken over its new value, so value() would
    // still give the old one; sliderPosition() already has the new one.
    const int volume = Slider1->sliderPosition();
    lbldecklinkVol->setText(QString::number(volume));
    if (!OutputOnAir::onAir()) return;
    if (frmPlay* output = OutputOnAir::window()) output->Cadmer1().setVolume(volume);
}

void frmPref::Slider1_Change()
{
    const int volume = Slider1->value();
    lbldecklinkVol->setText(QString::number(volume));
    // A value change, whether from the user or from code, reaches the output only in these three
    // editions. The label follows in every case, even off air.
    if (!OutputOnAir::onAir() || (App.EditionVideo != 1 && App.EditionHD != 1 && App.EditionNewsPro != 1))
        return;
    if (frmPlay* output = OutputOnAir::window()) output->Cadmer1().setVolume(volume);
}

// Boxes that keep the dialog consistent.

void frmPref::Check5_Click()
{
    // Each change of Check5, on or off, clears Check2, and Check2 stays locked while Check5 is
    // ticked. Code that sets both boxes must therefore set Check5 first, or the value of Check2 is
    // lost.
    Check2->setCheckState(Qt::Unchecked);
    Check2->setEnabled(PrefControls::state(Check5) != 1);
}

void frmPref::Check10_Click()
{
    const int state = PrefControls::state(Check10);
    if (state == 0) {
        // The old gap is not remembered: a gap of 15 becomes 0 when the box is cleared, and
        // ticking it again only unlocks the field, which still shows 0.
        txtVideoBarGap->setText(QStringLiteral("0"));
        txtVideoBarGap->setEnabled(false);
    } else if (state == 1) {
        txtVideoBarGap->setEnabled(true);
    }
}

void frmPref::chkRun_Click()
{
    // Without this check, showing the stored state would rewrite or delete the autostart entry. A
    // user's click takes effect at once and does not wait for Save, so leaving the dialog does not
    // undo it.
    if (SuppressRunClick) return;
    RunAtStartup::SetRunAtStartup(
        RunAtStartup::programName(), RunAtStartup::programFile(), PrefControls::state(chkRun) == 1);
}

void frmPref::OptionDisplay_Click(int index)
{
    if (index == 3 && App.EditionHD == 1) txtHz->setText(QStringLiteral("25"));
}

void frmPref::txtEmSize_Change()
{
    const double size = Vb::Val(txtEmSize->text());
    // A size the font system cannot take is left alone.
    if (size <= 0 || size > 1000) return;
    // The field's own font is copied and only its size changed, so the family and the style stay
    // as they were.
    QFont font = txtPollQn->font();
    font.setPointSizeF(size);
    txtPollQn->setFont(font);
}

void frmPref::File1_Click()
{
    if (const QListWidgetItem* item = File1->currentItem()) Label9->setText(item->text());
}

void frmPref::fileVbanners_Click()
{
    if (const QListWidgetItem* item = fileVbanners->currentItem()) lblAdFileName->setText(item->text());
}

// Vertical ads.

void frmPref::cmdStart_Click()
{
    double interval = 0;
    bool fits = true;
    // The text is read inside its own trap: if that fails, the interval stays 0 and the handler
    // goes on.
    ErrorTrap::ignore(QStringLiteral("START"), [&] { interval = Vb::Val(txtCompressInterval->text()); });
    try {
        // The setting is a 16-bit number. 40000 makes the conversion throw before the assignment,
        // so the earlier interval stays, the user is told and the ads are not started. A number
        // that fits is stored even when the output is off air.
        Settings.scroll.CompressInterval = Vb::toInteger(interval);
    } catch (const RuntimeError&) {
        fits = false;
    }
    if (!fits) {
        refuse(QStringLiteral("Please enter a number from -32768 to 32767 for Compress every Seconds"),
            txtCompressInterval);
        return;
    }
    if (!OutputOnAir::onAir()) return;
    if (frmPlay* output = OutputOnAir::window()) output->setBannerAdsRunning(true);
}

void frmPref::Command6_Click()
{
    const double frameWidth = App.VideoFrameWidth, frameHeight = App.VideoFrameHeight;
    // The width gives way, not the position: with a frame 720 wide, left 100 and width 700 make
    // 800, so the width becomes 620. Top and height are treated the same way.
    if (Vb::Val(txtVLeft->text()) + Vb::Val(txtVWidth->text()) > frameWidth)
        txtVWidth->setText(numberText(frameWidth - Vb::Val(txtVLeft->text())));
    if (Vb::Val(txtVTop->text()) + Vb::Val(txtVHeight->text()) > frameHeight)
        txtVHeight->setText(numberText(frameHeight - Vb::Val(txtVTop->text())));
    // The preview stands for the frame as 240 x 192.
    const double w = App.EditionHD == 1 ? 1280 : 720;
    // In the 720 x 576 case a left of 360 lands at 120 and a top of 288 at 96, the middle of the
    // preview. In the HD case a left of 640 and a top of 360 give the same point.
    const double h = App.EditionHD == 1 ? 720 : 576;
    place(picVideo, Vb::Val(txtVLeft->text()) / w * 240, Vb::Val(txtVTop->text()) / h * 192,
        Vb::Val(txtVWidth->text()) / w * 240, Vb::Val(txtVHeight->text()) / h * 192);
}

void frmPref::Command16_Click()
{
    DesktopPrograms::openFolder(WinPath::toLocal(App.DataFolder + QStringLiteral("\\verticalads")));
}

void frmPref::Command20_Click()
{
    Forms::show(QStringLiteral("frmVerticalAdSch"), QStringLiteral("Vertical Ads"));
}

// The play counter.

void frmPref::showCounter()
{
    const qint32 position = Settings.run.PlayPosition;
    // The number is widened to 64 bits first because the lowest 32-bit value has no positive
    // counterpart. At least four digits are shown: 7 gives 0007, -12 gives -0012 and 12345 stays
    // whole.
    const QString digits = QStringLiteral("%1").arg(qAbs(qint64(position)), 4, 10, QChar(u'0'));
    lblCounter->setText(position < 0 ? u'-' + digits : digits);
}

void frmPref::Command7_Click()
{
    qint32& position = Settings.run.PlayPosition;
    // Rewinding stops at 0: from 25 it goes to 15, from 10 to 0. The reference points into the
    // shared settings, so the position changes at once and not at Save.
    position = position - 10 < 1 ? 0 : position - 10;
    showCounter();
}

void frmPref::Command8_Click()
{
    // The sum is made in double, which holds it exactly, so it cannot overflow before toLong()
    // takes it.
    Settings.run.PlayPosition = Vb::toLong(double(Settings.run.PlayPosition) + 10);
    showCounter();
}

void frmPref::Command1_Click()
{
    // A failure to delete the stored point is swallowed, and the counter goes back to 0 all the
    // same.
    ErrorTrap::ignore(QStringLiteral("RESETPOINT"), [] { StatusFiles::deletePoint(App.DataFolder); });
    Settings.run.PlayPosition = 0;
    showCounter();
}

// Bar skins.

void frmPref::CD5(const QString& path) { lblPNGBG->setText(path); }
void frmPref::CD9(const QString& path) { lblBackInPNG->setText(path); }
void frmPref::CD11(const QString& path) { lblSkinName->setText(path); }

void frmPref::openBarPreviewOrBrowser(QLabel* file, bool pngOnly, const QString& code, const QString& mode)
{
    const QString path = file->text();
    bool usable = false;
    // A path that cannot be examined counts as a missing file.
    ErrorTrap::ignore(QStringLiteral("PNG"), [&] {
        // The label's text is the stored path. With pngOnly the last three letters must also be
        // PNG in either case: bar.png opens the preview, while bar.tga leads to the file browser.
        usable
            = !path.isEmpty() && WinPath::fileExists(path) && (!pngOnly || path.right(3).toUpper() == u"PNG");
    });
    if (usable)
        ShowBarPreview(mode);
    else
        SharedHelpers::ShowBrowse(
            QStringLiteral("Select Breaking News PNG/TGA"), QStringLiteral("*.png;*.tga"), code);
}

void frmPref::cmdOpenPNG2_Click()
{
    openBarPreviewOrBrowser(lblSkinName, true, QStringLiteral("10"), QStringLiteral("NOWNEXT"));
}
void frmPref::cmdOpenPNG_Click()
{
    openBarPreviewOrBrowser(lblPNGBG, false, QStringLiteral("5"), QStringLiteral("NOWONLY"));
}
void frmPref::Command13_Click()
{
    openBarPreviewOrBrowser(lblBackInPNG, false, QStringLiteral("9"), QStringLiteral("BACKIN"));
}

void frmPref::ShowBarPreview(const QString& mode) { BarPreview::open(barTiming(mode)); }

BarTimingRequest frmPref::barTiming(const QString& mode) const
{
    BarTimingRequest request;
    request.mode = mode;
    if (mode == u"NOWNEXT") {
        request.inSeconds = txtNowIn->text();
        request.outSeconds = txtNowOut->text();
        request.nextInSeconds = txtNextIn->text();
        request.nextOutSeconds = txtNextOut->text();
        request.textTop = txtNNMarginTop->text();
        request.textLeft = txtNNMarginLeft->text();
        request.frameFile = lblSkinName->text();
    } else if (mode == u"BACKIN") {
        request.inSeconds = txtBackinIn->text();
        request.outSeconds = txtBackinOut->text();
        request.textTop = txtBackInMarginTop->text();
        request.textLeft = txtBackInMarginLeft->text();
        request.frameFile = lblBackInPNG->text();
    } else {
        // This branch takes NOWONLY and also any unknown mode. It fills no times, so those fields
        // keep the request's defaults.
        request.textTop = txtOnlyNowTop->text();
        request.textLeft = txtOnlyNowLeft->text();
        request.frameFile = lblPNGBG->text();
    }
    // The font is shared by the three modes, so it is filled in after the branches.
    request.fontName = cmbNowfont->currentText();
    request.fontSize = txtNowTextSize->text();
    return request;
}

void frmPref::takeBarTiming(const BarTimingRequest& confirmed)
{
    const QString& mode = confirmed.mode;
    // The values go back only into the boxes of their own mode; Save is what stores them. An
    // unknown mode changes nothing here, and the font is not taken back.
    if (mode == u"NOWONLY") {
        txtOnlyNowLeft->setText(confirmed.textLeft);
        txtOnlyNowTop->setText(confirmed.textTop);
        CD5(confirmed.frameFile);
    } else if (mode == u"NOWNEXT") {
        txtNNMarginLeft->setText(confirmed.textLeft);
        txtNNMarginTop->setText(confirmed.textTop);
        txtNowIn->setText(confirmed.inSeconds);
        txtNowOut->setText(confirmed.outSeconds);
        txtNextIn->setText(confirmed.nextInSeconds);
        txtNextOut->setText(confirmed.nextOutSeconds);
        CD11(confirmed.frameFile);
    } else if (mode == u"BACKIN") {
        txtBackInMarginLeft->setText(confirmed.textLeft);
        txtBackInMarginTop->setText(confirmed.textTop);
        txtBackinIn->setText(confirmed.inSeconds);
        txtBackinOut->setText(confirmed.outSeconds);
        CD9(confirmed.frameFile);
    }
}

void frmPref::cmdOpenSWF_Click() { Forms::show(QStringLiteral("frmShowSWF")); }

// FLC settings.

void frmPref::picFLCCOLOR_Click()
{
    // Target, label and mode are set before the picker opens, so that it starts with this request
    // and not with an earlier one.
    ColorPickRequest::PickerTarget = picFLCCOLOR;
    ColorPickRequest::PickerLabel = Label4;
    ColorPickRequest::PickerMode = QStringLiteral("BGCOLOR");
    frmColorPicker::showPicker();
}

void frmPref::Command21_Click()
{
    auto* viewer = Forms::load<frmViewFLC>(QStringLiteral("frmViewFLC"));
    if (!viewer) return;
    // The slider counts from the other end: a height of 576 and an offset of 40 give 536. The
    // clamp keeps the result within the range of an int, whatever was typed.
    const double value = std::clamp(App.OutputHeight - Vb::Val(txtFLCOffset->text()), -1e9, 1e9);
    viewer->Slider1->setValue(int(Vb::roundHalfEven(value)));
    viewer->lblOffset->setText(txtFLCOffset->text());
    viewer->show();
    viewer->raise();
}

void frmPref::Command4_Click()
{
    QString program;
    ErrorTrap::ignore(QStringLiteral("SIGNAGE"), [&] {
        const QString windowsPath = DesktopPrograms::signagePlayerProgram();
        // The file is looked up by its Windows path but started by its local one. A missing file
        // and an error during the lookup both leave the program empty, which leads to the message
        // below.
        if (WinPath::fileExists(windowsPath)) program = WinPath::toLocal(windowsPath);
    });
    if (program.isEmpty() || !DesktopPrograms::start({ program, { QStringLiteral("/c") } }))
        SharedHelpers::ShowMessage(
            QStringLiteral("Scala IPlay Not Installed... Please install it from our Installation CD"));
}

// Tools.

void frmPref::cmdSupportTicket_Click()
{
    Forms::show(QStringLiteral("frmSupportTicket"), QStringLiteral("Support"));
}
void frmPref::Command15_Click()
{
    Forms::show(QStringLiteral("frmVantreoLogin"), QStringLiteral("Poll Service Login"));
}
void frmPref::Command9_Click()
{
    Forms::show(QStringLiteral("frmChannelLogos"), QStringLiteral("Channel Logos"));
}

void frmPref::Command2_Click()
{
    frmLoading::Show();
    // The loading window is painted only when events are handled, and opening the next form keeps
    // this thread busy; without this call the window could stay blank.
    QCoreApplication::processEvents();
    Forms::show(QStringLiteral("frmNewsRelevant"), QStringLiteral("News Based Items"));
    frmLoading::Unload();
}

void frmPref::Command17_Click() { DesktopPrograms::startMixer(); }
void frmPref::Command18_Click() { DesktopPrograms::startDisplaySettings(); }
void frmPref::Command19_Click() { DesktopPrograms::startDateTimeSettings(); }

void frmPref::RegisterDecoderFilters()
{
    const MpvCodecs::Lists lists = MpvCodecs::query();
    // The report is shown whatever the comparison finds, so a complete set of decoders also brings
    // up a message.
    SharedHelpers::ShowMessage(DecoderCheck::report(DecoderCheck::missing(lists.decoders, lists.demuxers)));
}
