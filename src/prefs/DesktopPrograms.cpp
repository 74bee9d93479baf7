#include "DesktopPrograms.h"

#include "core/DesktopOpener.h"
#include "core/SettingsFile.h"
#include "platform/Log.h"
#include "platform/ProfileFile.h"
#include "platform/SharedHelpers.h"
#include "platform/WinPath.h"

#include <QProcess>
#include <QStandardPaths>

namespace DesktopPrograms {

namespace {

bool startDetached(const Command& command)
{
    return QProcess::startDetached(command.program, command.arguments);
}
// The opener tells the operator itself when it cannot open the folder.
bool openWithDesktop(const QString& folder)
{
    DesktopOpener::open(folder);
    return true;
}

Starter& starter()
{
    static Starter s = startDetached;
    return s;
}

FolderOpener& folderOpener()
{
    static FolderOpener o = openWithDesktop;
    return o;
}

void startFirst(std::initializer_list<Command> candidates, const QString& none)
{
    const Command found = firstOnPath(candidates);
    if (found.program.isEmpty() || !start(found)) SharedHelpers::ShowMessage(none);
}

}

void setStarter(Starter s) { starter() = s ? std::move(s) : Starter(startDetached); }
void setFolderOpener(FolderOpener o) { folderOpener() = o ? std::move(o) : FolderOpener(openWithDesktop); }

bool start(const Command& command)
{
    qCInfo(logPrefs) << "starting" << command.program << command.arguments;
    return starter()(command);
}

bool openFolder(const QString& localFolder) { return folderOpener()(localFolder); }

Command firstOnPath(std::initializer_list<Command> candidates)
{
    for (const Command& candidate : candidates) {
        const QString path = QStandardPaths::findExecutable(candidate.program);
        if (!path.isEmpty()) return { path, candidate.arguments };
    }
    return {};
}

void startMixer()
{
    startFirst({ { QStringLiteral("pavucontrol"), {} }, { QStringLiteral("pwvucontrol"), {} },
                   { QStringLiteral("gnome-control-center"), { QStringLiteral("sound") } },
                   { QStringLiteral("xfce4-mixer"), {} } },
        QStringLiteral("No sound mixer is installed on this computer"));
}

void startDisplaySettings()
{
    startFirst({ { QStringLiteral("gnome-control-center"), { QStringLiteral("display") } },
                   { QStringLiteral("xfce4-display-settings"), {} }, { QStringLiteral("arandr"), {} },
                   { QStringLiteral("lxrandr"), {} } },
        QStringLiteral("No display settings program is installed on this computer"));
}

void startDateTimeSettings()
{
    startFirst({ { QStringLiteral("gnome-control-center"), { QStringLiteral("datetime") } },
                   { QStringLiteral("time-admin"), {} } },
        QStringLiteral("No date and time settings program is installed on this computer"));
}

QString signagePlayerProgram()
{
    QString program = QStringLiteral("C:\\Program Files\\Scala\\iplay\\iplay.exe");
    ProfileFile::getString(SettingsFile::editionIni(), QStringLiteral("General"),
        QStringLiteral("SignagePlayerProgram"), 260, &program);
    return program;
}

}
