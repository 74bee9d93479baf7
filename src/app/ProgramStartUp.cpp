/*
 * Wires the program together at start-up and decides whether it goes on air without a click. The
 * main function calls takeServiceEnvironment before anything else, registerProgramAtStartUp once
 * the application object exists, and comesBackOnAir after the menu has loaded. The operator's Stop
 * links the parts: it keeps a restarted program off air, and the next session that starts clears
 * it.
 */
#include "app/ProgramStartUp.h"

#include "ads/AdsRegistration.h"
#include "control/ControlRegistration.h"
#include "core/MenuTargets.h"
#include "core/OperatorStop.h"
#include "core/StartUp.h"
#include "distribution/DistributionRegistration.h"
#include "engine/OnAirNotices.h"
#include "engine/OutputRegistration.h"
#include "feeds/FeedsRegistration.h"
#include "live/LiveRegistration.h"
#include "monitor/MonitorRegistration.h"
#include "monitor/ServiceNotify.h"
#include "loudness/LoudnessRegistration.h"
#include "montage/MontageRegistration.h"
#include "news/NewsRegistration.h"
#include "overlays/OverlaysRegistration.h"
#include "platform/Log.h"
#include "playlist/frmMovieData.h"
#include "prefs/PrefsRegistration.h"
#include "schedule/ScheduleRegistration.h"
#include "screen/ScreenRegistration.h"
#include "tools/ToolsRegistration.h"
#include "ui/CpuUsage.h"
#include "ui/FontList.h"
#include "ui/MenuPlacement.h"
#include "ui/SharedDialogs.h"
#include "ui/WindowIcon.h"
#include "ui/WindowPlacement.h"
#include "ui/frmLoading.h"

#include <QFileInfo>
#include <QObject>
#include <utility>

namespace {

// StartUp receives its window work as callbacks, so a step added to UiSteps has to be filled in
// here as well.
void installStartUpSteps()
{
    StartUp::UiSteps steps;
    steps.showSplash = &frmLoading::Show;
    steps.unloadSplash = &frmLoading::Unload;
    steps.showSplashPanel = [] {
        // The same splash window as showSplash uses, but CanStop is set before it is shown.
        frmLoading::instance()->CanStop = 1;
        frmLoading::Show();
    };
    steps.loadFontList = &SharedHelpers::LoadFontList;
    steps.setIcon = [](QWidget* window) { IconMain::SetIcon(window, QStringLiteral("AAA"), true); };
    steps.raisePriority = [] { SetProcessPriority(0, 0, PriorityClass::High); };
    StartUp::setUiSteps(std::move(steps));
}

// A session that starts, however, ends what the operator's last Stop said.
// Once for the program's life, however often the start-up is installed.
void clearTheOperatorsStopAtEachSession()
{
    static bool connected = false;
    // exchange returns the old value: the first call sees false and connects, later ones see true
    // and leave. Without it each further installation would add another connection. The flag has
    // no lock, so installation belongs on one thread.
    if (std::exchange(connected, true)) return;
    QObject::connect(&OnAirNotices::instance(), &OnAirNotices::sessionStarted, &OnAirNotices::instance(),
        [] { OperatorStop::clear(); });
}

}

void registerProgramAtStartUp()
{
    installSharedDialogs();
    installStartUpSteps();
    WindowPlacement::fitEveryWindowAsShown();
    MenuPlacement::keepClearOfTheOperatorWindow();
    // The windows of later subsystems that the menu and the operator window open.
    frmMovieData::registerAtStartUp();
    registerOutputWindow();
    registerOverlaysAtStartUp();
    registerScheduleAtStartUp();
    registerAdsAtStartUp();
    registerNewsAtStartUp();
    registerScreenAtStartUp();
    registerLiveAtStartUp();
    registerMontageAtStartUp();
    registerPrefsAtStartUp();
    registerToolsAtStartUp();
    registerFeedsAtStartUp();
    registerMonitorAtStartUp();
    registerLoudnessAtStartUp();
    registerControlAtStartUp();
    clearTheOperatorsStopAtEachSession();
    registerDistributionAtStartUp();
}

// Changes the process environment, which must not happen while another thread may be reading it;
// hence its place at the very start of main.
void takeServiceEnvironment()
{
    ServiceNotify::takeFromEnvironment();
    // libdbus starts a bus of its own (dbus-launch) for a program that asks
    // for the session bus when none is named and none stands in the runtime
    // folder; "disabled:" names no bus, so nothing is started.
    if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS")) return;
    // With XDG_RUNTIME_DIR at /run/user/1000 and a bus at /run/user/1000/bus, the variable is left
    // unset, since the bus can be found there.
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QFileInfo(runtime + QStringLiteral("/bus")).exists()) return;
    qputenv("DBUS_SESSION_BUS_ADDRESS", "disabled:");
}

bool comesBackOnAir(const QStringList& arguments)
{
    const bool asked = arguments.contains(QStringLiteral("--on-air"));
    if (!asked && !ServiceNotify::managed()) return false;
    // Asked only once there is a reason to go on air, so an ordinary start logs nothing. The
    // operator's Stop outweighs both --on-air and the service manager, until a new session clears
    // it.
    if (OperatorStop::stands()) {
        qCInfo(logCore).noquote() << "the operator stopped the last session: the program stays off air until Start Play ("
                                  << OperatorStop::path() << ")";
        return false;
    }
    // When both reasons hold, the log names --on-air.
    qCInfo(logCore).noquote() << (asked ? "--on-air:" : "under the service manager:")
                              << "the saved queue goes on air at its resume point";
    return true;
}

// Goes through the menu's Start Play target, so an automatic start takes the same path as the
// operator's click. Main posts it with a zero timer, so it runs once the event loop does.
void comeBackOnAir() { MenuTargets::pressStartPlay(); }
