#include "app/ProgramStartUp.h"

#include "ads/AdsRegistration.h"
#include "control/ControlRegistration.h"
#include "core/StartUp.h"
#include "distribution/DistributionRegistration.h"
#include "engine/OutputRegistration.h"
#include "feeds/FeedsRegistration.h"
#include "live/LiveRegistration.h"
#include "monitor/MonitorRegistration.h"
#include "loudness/LoudnessRegistration.h"
#include "montage/MontageRegistration.h"
#include "news/NewsRegistration.h"
#include "overlays/OverlaysRegistration.h"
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

namespace {

void installStartUpSteps()
{
    StartUp::UiSteps steps;
    steps.showSplash = &frmLoading::Show;
    steps.unloadSplash = &frmLoading::Unload;
    steps.showSplashPanel = [] {
        frmLoading::instance()->CanStop = 1;
        frmLoading::Show();
    };
    steps.loadFontList = &SharedHelpers::LoadFontList;
    steps.setIcon = [](QWidget* window) { IconMain::SetIcon(window, QStringLiteral("AAA"), true); };
    steps.raisePriority = [] { SetProcessPriority(0, 0, PriorityClass::High); };
    StartUp::setUiSteps(std::move(steps));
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
    registerDistributionAtStartUp();
}
