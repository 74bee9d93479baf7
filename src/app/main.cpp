#include "app/ProgramStartUp.h"
#include "core/Forms.h"
#include "core/ProgramEnd.h"
#include "core/SingleInstance.h"
#include "core/StartUp.h"
#include "core/frmMain.h"
#include "media/MpvAudioOutput.h"
#include "platform/DiagnosticLog.h"
#include "platform/ErrorTrap.h"
#include "platform/EventLoopChoice.h"
#include "platform/FileWriteQueue.h"
#include "platform/HeapReuse.h"
#include "platform/Log.h"
#include "platform/StopSignals.h"
#include "playlist/frmMovieData.h"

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

// Ends the session on air as the operator's Stop does, closing lines of the
// play log included. Runs once the event loop has returned, so that no
// playout step is left halfway under it.
void stopSessionOnAir()
{
    ErrorTrap::ignore(QStringLiteral("STOPSIGNAL"), [] {
        frmMovieData* operatorWindow = frmMovieData::loaded();
        if (operatorWindow && operatorWindow->outputWindow()) operatorWindow->cmdStopSession_Click();
    });
}

}

int main(int argc, char** argv)
{
    HeapReuse::keepFreedMemory();
    DiagnosticLog::install();
    EventLoopChoice::useQtDispatcher();
    QApplication app(argc, argv);
    // A service manager's or a terminal's stop ends the session and the program.
    bool stopSignalled = false;
    StopSignals stopSignals([&stopSignalled](int signal) {
        if (!stopSignalled) qCInfo(logCore) << "Signal" << signal << "ends the program";
        stopSignalled = true;
        QCoreApplication::exit(0);
    });
    MpvAudioOutput::chooseAhead();
    registerProgramAtStartUp();
    ProgramEnd::setHandler([](const QString& message) {
        showEndMessage(message);
        QCoreApplication::exit(0);
    });

    frmMain menu;
    // Once this copy is known to be the only one, what the last run could not
    // write for want of room goes first: the files it rewrote whole before the
    // menu's load reads them (the queue, the resume point), its lines before
    // any line of this run.
    if (!SingleInstance::anotherCopyRuns()) {
        FileWriteQueue::takeBackKeptFiles();
        FileWriteQueue::takeBackKeptLines();
    }
    const frmMain::LoadResult load = menu.Form_Load();
    if (load.endProgram) {
        showEndMessage(load.message);
        return 0;
    }
    menu.show();
    // A signal met during the start-up, before the loop ran, ends it as well.
    const int status = stopSignalled ? 0 : app.exec();
    if (stopSignalled) stopSessionOnAir();
    // Every window goes before the application does, and every pending write is on disk or kept.
    Forms::unloadAll();
    FileWriteQueue::finish();
    return status;
}
