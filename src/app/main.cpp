#include "app/ProgramStartUp.h"
#include "app/StopSignalEnd.h"
#include "core/AppGlobals.h"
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
#include "platform/FileBeside.h"
#include "platform/FileWriteQueue.h"
#include "platform/HeapReuse.h"
#include "platform/Log.h"
#include "platform/StopSignals.h"
#include "platform/WinPath.h"

#include <QApplication>
#include <QMessageBox>
#include <QTimer>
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

// The program ends within this bound of a stop signal, whatever holds it up
// (a drive that stalls under a look at a file of the session's end): well
// within the 4 s a service manager is promised.
constexpr auto EndBound = std::chrono::milliseconds(3500);
// After a stop signal the file writer has this long to finish, so that the
// program's own end comes before the bound's.
constexpr auto WriterAfterSignal = std::chrono::seconds(2);
std::atomic<bool> ended = false;

// What the file writer still has is kept beside in the last second of the
// bound, on a thread of its own: keeping it may meet a lock that a call to
// the stalled drive holds, and the program ends at the bound whatever it meets.
constexpr auto KeepTime = std::chrono::milliseconds(1000);

void boundTheEnd()
{
    std::thread([] {
        std::this_thread::sleep_for(EndBound - KeepTime);
        if (!ended) {
            qCCritical(logCore).noquote() << "the program did not end within" << (EndBound - KeepTime).count()
                                          << "ms of the stop signal: what is left is kept beside and it ends";
            std::thread([] {
                FileWriteQueue::finishWithin(std::chrono::milliseconds(0));
                std::_Exit(0);
            }).detach();
            std::this_thread::sleep_for(KeepTime);
        }
        std::_Exit(0);
    }).detach();
}

}

int main(int argc, char** argv)
{
    // First of all: no thread or child of the program yet reads the environment.
    takeServiceEnvironment();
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
    // What a kill during a write left in the data folder goes, whatever writes there this run.
    if (!App.DataFolder.isEmpty()) FileBeside::sweepLeftoversBelow(WinPath::toLocal(App.DataFolder));
    menu.show();
    // Back on air with no click, whatever the auto start says (it waits no more).
    if (comesBackOnAir(QCoreApplication::arguments())) {
        menu.tmrDirectStart->stop();
        QTimer::singleShot(0, &menu, [] { ErrorTrap::ignore(QStringLiteral("ONAIR"), [] { comeBackOnAir(); }); });
    }
    // A signal met during the start-up, before the loop ran, ends it as well.
    const int status = stopSignalled ? 0 : app.exec();
    if (stopSignalled) endAfterStopSignal();
    // Every window goes before the application does, and every pending write
    // is on disk or kept beside: a drive that stalls holds the end a few seconds at most.
    Forms::unloadAll();
    FileWriteQueue::finishWithin(stopSignalled ? WriterAfterSignal : std::chrono::seconds(3));
    ended = true;
    return status;
}
