#include "OperatorOverlayPanel.h"

#include "ChannelLogos.h"
#include "PollBox.h"
#include "ScoreBars.h"
#include "ScrollBand.h"
#include "core/LogoFields.h"
#include "core/Settings.h"
#include "engine/Links.h"
#include "engine/LiveLink.h"
#include "engine/NewsLink.h"
#include "engine/OverlayLayerTable.h"
#include "engine/OverlaysLink.h"
#include "engine/ScrollBandLink.h"
#include "engine/frmPlay.h"
#include "media/Cadmer.h"
#include "platform/ErrorTrap.h"
#include "platform/SharedHelpers.h"
#include "platform/VbValue.h"
#include "playlist/OperatorPanels.h"
#include "playlist/frmMovieData.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>

namespace {

const QString Start = QStringLiteral("Start");
const QString Stop = QStringLiteral("Stop");

frmPlay* output() { return frmPlay::loaded(); }

void yieldOnce() { QCoreApplication::processEvents(); }

}

OperatorOverlayPanel::Choices& OperatorOverlayPanel::choices()
{
    static Choices kept;
    return kept;
}

OperatorOverlayPanel::OperatorOverlayPanel(frmMovieData& window)
    : QWidget(window.picOnlineChanges)
    , m_window(window)
{
    setObjectName(QStringLiteral("OperatorOverlayPanel"));
    build();
    wireWindowControls();
    LoadOnlineVars();
}

OperatorOverlayPanel* OperatorOverlayPanel::loaded()
{
    frmMovieData* window = frmMovieData::loaded();
    return window ? window->findChild<OperatorOverlayPanel*>() : nullptr;
}

void OperatorOverlayPanel::registerWithOperatorWindow()
{
    OperatorPanels::add([](frmMovieData& window) {
        if (!window.picOnlineChanges || window.findChild<OperatorOverlayPanel*>()) return;
        auto* panel = new OperatorOverlayPanel(window);
        if (auto* grid = qobject_cast<QGridLayout*>(window.picOnlineChanges->layout()))
            grid->addWidget(panel, grid->rowCount(), 0, 1, -1);
    });
}

void OperatorOverlayPanel::build()
{
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    const auto button = [this](const char* name, const QString& caption, auto handler) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QString::fromLatin1(name));
        ErrorTrap::connect(b, &QPushButton::clicked, this, QStringLiteral("Error in the on-air panel "),
            [this, handler] { (this->*handler)(); });
        return b;
    };
    const auto heading = [this](const char* text) { return new QLabel(QString::fromLatin1(text), this); };

    grid->addWidget(heading("Channel Logos"), 0, 0);
    cmdRefreshLogos
        = button("cmdRefreshLogos", QStringLiteral("Refresh"), &OperatorOverlayPanel::cmdRefreshLogos_Click);
    grid->addWidget(cmdRefreshLogos, 0, 1);

    grid->addWidget(heading("Scroll Ads"), 1, 0);
    cmdStartStopScrolls
        = button("cmdStartStopScrolls", Stop, &OperatorOverlayPanel::cmdStartStopScrolls_Click);
    cmdRefreshScrolls = new QPushButton(QStringLiteral("Refresh"), this);
    cmdRefreshScrolls->setObjectName(QStringLiteral("cmdRefreshScrolls"));
    ErrorTrap::connect(cmdRefreshScrolls, &QPushButton::clicked, this,
        QStringLiteral("Error in the on-air panel "), [] { Links::call(&ScrollBandLink::RTXSCROOOOLPART2); });
    cmdNextScroll = new QPushButton(QStringLiteral("Next Scroll"), this);
    cmdNextScroll->setObjectName(QStringLiteral("cmdNextScroll"));
    ErrorTrap::connect(cmdNextScroll, &QPushButton::clicked, this,
        QStringLiteral("Error in the on-air panel "), [] { Links::call(&ScrollBandLink::SkipToNextAD); });
    txtgoto = new QLineEdit(QStringLiteral("1"), this);
    txtgoto->setObjectName(QStringLiteral("txtgoto"));
    cmdScrollGoto
        = button("cmdScrollGoto", QStringLiteral("Go to Ad"), &OperatorOverlayPanel::cmdScrollGoto_Click);
    grid->addWidget(cmdStartStopScrolls, 1, 1);
    grid->addWidget(cmdRefreshScrolls, 1, 2);
    grid->addWidget(cmdNextScroll, 1, 3);
    grid->addWidget(txtgoto, 1, 4);
    grid->addWidget(cmdScrollGoto, 1, 5);

    grid->addWidget(heading("Info Lines"), 2, 0);
    cmdStartStopInfoLines
        = button("cmdStartStopInfoLines", Start, &OperatorOverlayPanel::cmdStartStopInfoLines_Click);
    cmdRefreshInfoLines = new QPushButton(QStringLiteral("Refresh"), this);
    cmdRefreshInfoLines->setObjectName(QStringLiteral("cmdRefreshInfoLines"));
    ErrorTrap::connect(cmdRefreshInfoLines, &QPushButton::clicked, this,
        QStringLiteral("Error in the on-air panel "), [] { Links::call(&NewsLink::RefreshInfoLines); });
    grid->addWidget(cmdStartStopInfoLines, 2, 1);
    grid->addWidget(cmdRefreshInfoLines, 2, 2);

    grid->addWidget(heading("Breaking News"), 3, 0);
    cmdStartStopBreakingNews
        = button("cmdStartStopBreakingNews", Start, &OperatorOverlayPanel::cmdStartStopBreakingNews_Click);
    grid->addWidget(cmdStartStopBreakingNews, 3, 1);
    grid->addWidget(heading("Weather Box"), 3, 2);
    cmdWeatherBox = button("cmdWeatherBox", Start, &OperatorOverlayPanel::cmdWeatherBox_Click);
    grid->addWidget(cmdWeatherBox, 3, 3);
    grid->addWidget(heading("Extras"), 3, 4);
    cmdSMSPoll = new QPushButton(QStringLiteral("SMS Poll"), this);
    cmdSMSPoll->setObjectName(QStringLiteral("cmdSMSPoll"));
    ErrorTrap::connect(cmdSMSPoll, &QPushButton::clicked, this, QStringLiteral("Error in the on-air panel "),
        [] { cmdSMSPoll_Click(); });
    grid->addWidget(cmdSMSPoll, 3, 5);
}

// The window's own controls of the page, given their actions here.
void OperatorOverlayPanel::wireWindowControls()
{
    const QString message = QStringLiteral("Error in the on-air panel ");
    for (int n = 1; n <= 4; ++n)
        if (QCheckBox* box = m_window.chkLogo[size_t(n - 1)])
            ErrorTrap::connect(box, &QCheckBox::toggled, this, message, [this, n] { chkLogo_Click(n); });
    const std::initializer_list<std::pair<QPushButton*, void (OperatorOverlayPanel::*)()>> buttons = {
        { m_window.cmdCricketScore, &OperatorOverlayPanel::cmdCricketScore_Click },
        { m_window.cmdPIP, &OperatorOverlayPanel::cmdPIP_Click },
        { m_window.cmdMovieName, &OperatorOverlayPanel::cmdMovieName_Click },
        { m_window.cmdComingUpBar, &OperatorOverlayPanel::cmdComingUpBar_Click },
    };
    for (const auto& [b, handler] : buttons)
        if (b)
            ErrorTrap::connect(
                b, &QPushButton::clicked, this, message, [this, h = handler] { (this->*h)(); });
    if (m_window.cmdPIP) m_window.cmdPIP->setText(QStringLiteral("Show"));
}

void OperatorOverlayPanel::setLogoBoxesEnabled(bool enabled)
{
    for (QCheckBox* box : m_window.chkLogo)
        if (box) box->setEnabled(enabled);
}

void OperatorOverlayPanel::chkLogo_Click(int logo)
{
    if (m_window.LogoBoxesArmed == 0) return;
    QCheckBox* box = m_window.chkLogo[size_t(logo - 1)];
    const LogoFields f = logoFields(logo);
    if (box->isChecked()) {
        if (*f.show != 1) {
            SharedHelpers::ShowMessage(QStringLiteral("Logo %1 is Not Set").arg(logo));
            // Unchecked quietly: a logo that is not set has nothing to fade.
            const QSignalBlocker quiet(box);
            box->setChecked(false);
            return;
        }
        if (ChannelLogos* logos = ChannelLogos::of(output())) {
            // Under a break the logo comes back with the break's end.
            if (!logos->heldForBreak(logo))
                logos->OverlayLogo(
                    logo - 1, logos->LogoPath[size_t(logo - 1)], *f.left, *f.top, true, *f.transparency);
            logos->HideLogoForThisSession[size_t(logo - 1)] = 0;
        }
        return;
    }
    HideOverlayLogos(logo - 1);
    Links::call(&OverlaysLink::SetHideLogoForThisSession, logo, 1);
}

// A slow fade in steps of 0.03 from the logo's opacity; the boxes are locked meanwhile.
void OperatorOverlayPanel::HideOverlayLogos(int slot)
{
    setLogoBoxesEnabled(false);
    frmPlay* window = output();
    if (window && slot >= 0 && slot <= 3) {
        const OverlayLayerTable& t = overlayLayerTable();
        const int layer = t.layer(t.ChannelLogo[size_t(slot)]);
        Cadmer& player = window->Cadmer1();
        int last = -1;
        for (double alpha = *logoFields(slot + 1).transparency; alpha >= 0; alpha -= 0.03) {
            const int rounded = int(Vb::roundHalfEven(alpha));
            // Only a changed opacity is sent; the steps still yield each time.
            if (rounded != last) player.SetLayerAlpha(layer, rounded);
            last = rounded;
            yieldOnce();
            if (frmPlay::loaded() != window) break; // the output closed during the fade
        }
        if (frmPlay::loaded() == window) player.SetLayerAlpha(layer, 0);
    }
    setLogoBoxesEnabled(true);
}

void OperatorOverlayPanel::cmdRefreshLogos_Click()
{
    cmdRefreshLogos->setEnabled(false);
    ChannelLogos* logos = ChannelLogos::of(output());
    if (logos) {
        if (Settings.scroll.ShowCrawlers != 1 || output()->ScrollState == 1) {
            logos->SetIniLogoNames();
            logos->EnableLogos();
            const qint16 shown[4] = { Settings.logos.ShowLogo1, Settings.logos.ShowLogo2,
                Settings.logos.ShowLogo3, Settings.logos.ShowLogo4 };
            for (size_t i = 0; i < 4; ++i)
                if (m_window.chkLogo[i]) m_window.chkLogo[i]->setChecked(shown[i] == 1);
        }
        for (int n = 1; n <= 4; ++n) {
            if (ChannelLogos* l = ChannelLogos::of(output())) l->LoadNShowChannelLogoz(n);
            yieldOnce();
        }
        if (ChannelLogos* l = ChannelLogos::of(output());
            l && Settings.logos.ShowLogo5 == 1 && !l->heldForBreak(5)) {
            const OverlayLayerTable& t = overlayLayerTable();
            output()->Cadmer1().SetPictureLayer(t.layer(t.Watermark), l->picWaterMark,
                Settings.logos.LogoLeft5, Settings.logos.LogoTop5,
                Settings.logos.SEETHRUCOLOR5 != 0 ? 0xFFFFFF : 0, Settings.logos.WMARKTRANS, 0, 0);
        }
    }
    cmdRefreshLogos->setEnabled(true);
}

void OperatorOverlayPanel::ShowHideCricketScores(int show)
{
    if (show == 0)
        Links::call(&OverlaysLink::ShowCricketScoreBar, 0);
    else if (show == 1)
        Links::call(&OverlaysLink::ShowCricketScoreBar, 1);
}

// The bar is the output's: without one the press would change nothing that shows.
void OperatorOverlayPanel::cmdCricketScore_Click()
{
    if (!output()) {
        SharedHelpers::ShowMessage(QStringLiteral("For Live Scores, Start the Channel First"));
        return;
    }
    Choices& c = choices();
    if (c.CricketButtonPressed != -1) {
        ShowHideCricketScores(1);
        c.CricketButtonPressed = -1;
    } else {
        ShowHideCricketScores(0);
        c.CricketButtonPressed = 0;
    }
}

void OperatorOverlayPanel::cmdSMSPoll_Click()
{
    if (Settings.nowNext.VANTREOID.isEmpty()) return;
    PollBox* box = PollBox::of(output());
    Choices& c = choices();
    if (c.ShockPoll_Visible == -1) {
        c.ShockPoll_Visible = 0;
        if (box) box->switchOff();
        return;
    }
    if (!box) return;
    box->switchOn();
    c.ShockPoll_Visible = -1;
}

void OperatorOverlayPanel::cmdStartStopScrolls_Click()
{
    frmPlay* window = output();
    if (!window) return;
    if (window->ScrollEngineMode == u"CORVANE") {
        Links::call(&ScrollBandLink::SkeySPressed);
        return;
    }
    if (window->ScrollEngineMode != u"SCALA") return;
    ScrollBand* band = ScrollBand::of(window);
    if (cmdStartStopScrolls->text() != Start) {
        cmdStartStopScrolls->setText(Start);
        band->ScrollsStoppedByOperator = 1;
        Links::call(&ScrollBandLink::MovePlayerWindow, 0.0, Settings.positions.SCALATOP);
    } else {
        cmdStartStopScrolls->setText(Stop);
        band->ScrollsStoppedByOperator = 0;
        Links::call(&ScrollBandLink::LoadScala);
    }
    yieldOnce();
}

void OperatorOverlayPanel::cmdScrollGoto_Click()
{
    bool number = false;
    const double n = txtgoto->text().trimmed().toDouble(&number);
    if (!number || !(n > 0) || n > 32766) return;
    Links::call(&ScrollBandLink::GotoAdRecordInScriptFile, int(Vb::roundHalfEven(n + 1)));
}

void OperatorOverlayPanel::cmdStartStopInfoLines_Click()
{
    Choices& c = choices();
    if (cmdStartStopInfoLines->text() == Stop) {
        cmdStartStopInfoLines->setText(Start);
        c.InfoLinesStoppedByOperator = 1;
        Links::call(&NewsLink::HideInfoLinesOnly);
        return;
    }
    const NewsSettings& s = Settings.news;
    if (s.InfoLine1show != 1 && s.InfoLine2show != 1 && s.InfoLine3show != 1 && s.InfoLine4show != 1) return;
    cmdStartStopInfoLines->setText(Stop);
    c.InfoLinesStoppedByOperator = 0;
    for (int line = 0; line < 4; ++line) {
        Links::call(&NewsLink::tmrFlashNews_START, line);
        yieldOnce();
    }
}

void OperatorOverlayPanel::cmdStartStopBreakingNews_Click()
{
    const bool on = Links::call(&NewsLink::BreakingNewsOnAir) == 1;
    Links::call(&NewsLink::setBreakingNewsWanted, on ? 0 : 1);
    // The show sets the caption: a show that finds nothing to show leaves "Start".
    Links::call(&NewsLink::ShowBreakingNews, on ? 0 : 1);
}

void OperatorOverlayPanel::setWeatherButtonCaption(const QString& caption)
{
    if (OperatorOverlayPanel* panel = loaded()) panel->cmdWeatherBox->setText(caption);
}

void OperatorOverlayPanel::setStartStopInfoLinesCaption(const QString& caption)
{
    if (OperatorOverlayPanel* panel = loaded()) panel->cmdStartStopInfoLines->setText(caption);
}

void OperatorOverlayPanel::setBreakingNewsButtonCaption(const QString& caption)
{
    if (OperatorOverlayPanel* panel = loaded()) panel->cmdStartStopBreakingNews->setText(caption);
}

void OperatorOverlayPanel::cmdWeatherBox_Click() { Links::call(&OverlaysLink::KeyForWeatherPressed); }

void OperatorOverlayPanel::cmdPIP_Click()
{
    frmPlay* window = output();
    if (!window) return;
    if (window->PIPIsRrunning) {
        Links::call(&LiveLink::HidePIP);
        window->PIPIsRrunning = 0;
        m_window.cmdPIP->setText(QStringLiteral("Show"));
    } else {
        Links::call(&LiveLink::StartPIP);
        window->PIPIsRrunning = 1;
        m_window.cmdPIP->setText(QStringLiteral("Hide"));
    }
}

// The now/next bar once, now.
void OperatorOverlayPanel::cmdComingUpBar_Click()
{
    if (frmPlay* window = output()) window->ShowComingBAR();
}

void OperatorOverlayPanel::cmdMovieName_Click()
{
    frmPlay* window = output();
    if (!window) return;
    Choices& c = choices();
    if (c.movieNameOn == 0) {
        c.movieNameOn = 1;
        window->ShowMovieNameContinuous();
    } else {
        window->HideMovieNameContinuous();
        c.movieNameOn = 0;
    }
}

void OperatorOverlayPanel::LoadOnlineVars()
{
    const bool on = Settings.scroll.ShowCrawlers != 0;
    for (QWidget* w : std::initializer_list<QWidget*> {
             cmdStartStopScrolls, cmdRefreshScrolls, cmdNextScroll, txtgoto, cmdScrollGoto })
        w->setEnabled(on);
}
