#include "app/ProgramStartUp.h"
#include "core/Forms.h"
#include "core/ProgramEnd.h"
#include "core/StartUp.h"
#include "core/frmMain.h"
#include "platform/DiagnosticLog.h"
#include "platform/HeapReuse.h"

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

}

int main(int argc, char** argv)
{
    HeapReuse::keepFreedMemory();
    DiagnosticLog::install();
    QApplication app(argc, argv);
    registerProgramAtStartUp();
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
