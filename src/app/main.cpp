#include "app/ProgramStartUp.h"
#include "core/Forms.h"
#include "core/ProgramEnd.h"
#include "core/SingleInstance.h"
#include "core/StartUp.h"
#include "core/frmMain.h"
#include "media/MpvAudioOutput.h"
#include "monitor/LastWords.h"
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
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <thread>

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

// The program ends within this bound of a stop signal, whatever holds it up
// (a drive that stalls under a look at a file of the session's end).
constexpr auto EndBound = std::chrono::seconds(4);
std::atomic<bool> ended = false;

// Past the bound, what the file writer still has is kept beside and the program ends.
void boundTheEnd()
{
    std::thread([] {
        std::this_thread::sleep_for(EndBound);
        if (!ended) {
            qCCritical(logCore).noquote() << "the program did not end within" << EndBound.count()
                                          << "s of the stop signal: it ends now";
            FileWriteQueue::finishWithin(std::chrono::milliseconds(0));
        }
        std::_Exit(0);
    }).detach();
}

}

int main(int argc, char** argv)
{
    HeapReuse::keepFreedMemory();
    DiagnosticLog::install();
    EventLoopChoice::useQtDispatcher();
    QApplication app(argc, argv);
    // A crash, an abort or the X server's end on air is told before the program goes.
    LastWords::install();
    // A service manager's or a terminal's stop ends the session and the program.
    bool stopSignalled = false;
    StopSignals stopSignals([&stopSignalled](int signal) {
        if (!stopSignalled) {
            qCInfo(logCore) << "Signal" << signal << "ends the program";
            boundTheEnd();
        }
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
    // Every window goes before the application does, and every pending write
    // is on disk or kept beside: a drive that stalls holds the end a few seconds at most.
    Forms::unloadAll();
    FileWriteQueue::finishWithin(std::chrono::seconds(3));
    ended = true;
    return status;
}
