// The scroll band played by the outside signage player: started on the
// session's script, its window kept over the output at the band's place
// while the band shows, taken off the output while it is hidden (breaks,
// the operator's Stop), and ended with the session.
#include "OperatorScrollPanel.h"
#include "ScrollBand.h"
#include "SignagePlayer.h"
#include "core/AppGlobals.h"
#include "core/Settings.h"
#include "engine/Links.h"
#include "engine/ScheduleLink.h"
#include "engine/frmPlay.h"
#include "platform/RuntimeError.h"
#include "platform/SafeFileName.h"
#include "platform/SharedHelpers.h"
#include "platform/VbValue.h"
#include "platform/WinPath.h"
#include "playlist/SessionState.h"

#include <QCoreApplication>
#include <QTimer>

namespace {
int rounded(double value) { return int(Vb::roundHalfEven(value)); }
}

void ScrollBand::LoadScala()
{
    m_window.ScrollEngineMode = QStringLiteral("SCALA");
    try {
        const QString script = Settings.scroll.ScrollFileForSession.trimmed();
        SafeFileName::require(script);
        m_signage->LaunchPlayer(WinPath::toLocal(Settings.scroll.SignagePlayerProgram),
            WinPath::toLocal(App.DataFolder + QStringLiteral("\\scripts\\") + script));
        SignagePlayerLaunched = -1;
        if (Session.OutputWindowActive == -1) {
            OperatorScrollPanel::setGotoControlsEnabled(false);
            OperatorScrollPanel::releaseCover();
        }
        placeSignagePlayer();
        OperatorScrollPanel::releaseCover();
        tmrRefreshScala->start();
    } catch (const RuntimeError& e) {
        SharedHelpers::ShowMessage(QStringLiteral("Error when Loading Scala File LSC") + Vb::Str(e.number()));
    }
}

// While the band is hidden the player stays off the output.
bool ScrollBand::signageHidden() const { return m_window.ScrollState == 2 || ScrollsStoppedByOperator == 1; }

QRect ScrollBand::signageRect(int left) const
{
    return QRect(
        left, rounded(Settings.positions.SCALATOP), rounded(800 * App.ScaleX), rounded(600 * App.ScaleY));
}

void ScrollBand::tmrRefreshScala_Timer()
{
    tmrRefreshScala->setInterval(100);
    if (signageHidden()) {
        m_signage->hideWindow();
        return;
    }
    const bool squeezed = Links::call(&ScheduleLink::VideoSqueezed) == 1;
    m_signage->KeepPlayerInPlace(signageRect(squeezed ? 0 : rounded(Session.SignagePlayerLeft)));
}

void ScrollBand::placeSignagePlayer()
{
    MovePlayerWindow(Session.SignagePlayerLeft * 15, Settings.positions.SCALATOP * 15);
}

void ScrollBand::MovePlayerWindow(double leftTwips, double topTwips)
{
    QRect rect = signageRect(rounded(leftTwips / 15));
    rect.moveTop(rounded(topTwips / 15));
    m_signage->placeWindow(rect);
    QCoreApplication::processEvents();
}

// The operator's Start/Stop of the scrolls with the outside signage player.
void ScrollBand::toggleSignageScrolls()
{
    if (ScrollsStoppedByOperator != 1) {
        OperatorScrollPanel::setScrollButtonCaption(QStringLiteral("Start"));
        ScrollsStoppedByOperator = 1;
        m_signage->hideWindow();
    } else {
        OperatorScrollPanel::setScrollButtonCaption(QStringLiteral("Stop"));
        ScrollsStoppedByOperator = 0;
        LoadScala();
    }
    QCoreApplication::processEvents();
}

void ScrollBand::StopSignagePlayer()
{
    tmrRefreshScala->stop();
    if (SignagePlayerLaunched == 0) return;
    SignagePlayerLaunched = 0;
    m_signage->ClosePlayer();
}
