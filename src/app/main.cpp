#include "core/MenuTargets.h"
#include "core/ProgramEnd.h"
#include "core/StartUp.h"
#include "core/frmMain.h"
#include "playlist/frmMovieData.h"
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
    StartUp::setUiSteps(std::move(steps));
}

// The windows of later subsystems that the menu opens, as far as they are built.
void installMenuTargets()
{
    using MenuTargets::Target;
    MenuTargets::setOpener(Target::OperatorWindow, [] { frmMovieData::load().show(); });
    MenuTargets::setOperatorWindowLeft([](int left) {
        if (frmMovieData* window = frmMovieData::loaded()) window->move(left, window->y());
    });
    MenuTargets::setStartPlay([] { frmMovieData::load().cmdStartPlaylist_Click(); });
    MenuTargets::setStartLive([] { frmMovieData::load().cmdStartLive_Click(); });
}

}

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    installSharedDialogs();
    installStartUpSteps();
    installMenuTargets();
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
    return app.exec();
}
