#include "ads/AdsRegistration.h"
#include "core/Forms.h"
#include "core/ProgramEnd.h"
#include "core/StartUp.h"
#include "core/frmMain.h"
#include "engine/OutputRegistration.h"
#include "feeds/FeedsRegistration.h"
#include "live/LiveRegistration.h"
#include "montage/MontageRegistration.h"
#include "news/NewsRegistration.h"
#include "overlays/OverlaysRegistration.h"
#include "platform/DiagnosticLog.h"
#include "platform/HeapReuse.h"
#include "playlist/frmMovieData.h"
#include "prefs/PrefsRegistration.h"
#include "schedule/ScheduleRegistration.h"
#include "screen/ScreenRegistration.h"
#include "tools/ToolsRegistration.h"
#include "ui/CpuUsage.h"
#include "ui/FontList.h"
#include "ui/SharedDialogs.h"
#include "ui/WindowIcon.h"
#include "ui/frmLoading.h"

#include <QApplication>
#include <QMessageBox>
#include <cstdio>

namespace {

// A message the program waits on before it ends. Without a screen (the
// offscreen platform) nobody could close it, so it only goes to the log.
void showEndMessage(const QString& text)
{
    if (text.isEmpty()) return;
    std::fprintf(stderr, "%s\n", qPrintable(text));
    if (QGuiApplication::platformName() != QLatin1String("offscreen"))
        QMessageBox::information(nullptr, Startup.ApplicationTitle, text);
}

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

int main(int argc, char** argv)
{
    HeapReuse::keepFreedMemory();
    DiagnosticLog::install();
    QApplication app(argc, argv);
    installSharedDialogs();
    installStartUpSteps();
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
    ProgramEnd::setHandler([](const QString& message) {
        showEndMessage(message);
        QCoreApplication::exit(0);
    });

    frmMain menu;
    const frmMain::LoadResult load = menu.Form_Load();
    if (load.endProgram) {
        showEndMessage(load.message);
        return 0;
    }
    menu.show();
    const int status = app.exec();
    // Every window goes before the application does.
    Forms::unloadAll();
    return status;
}
