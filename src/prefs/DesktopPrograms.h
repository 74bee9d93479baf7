#pragma once

#include <QStringList>
#include <functional>

// The outside programs the settings dialog starts for the operator: each
// with an argument list, never through a shell, and nobody waits for it.
namespace DesktopPrograms {

struct Command {
    QString program;
    QStringList arguments;
};

// Starts a program; false when it could not start.
using Starter = std::function<bool(const Command& command)>;
// Opens a local folder in the desktop's file manager.
using FolderOpener = std::function<bool(const QString& localFolder)>;
// Tests put their own here; an empty one puts the desktop's back.
void setStarter(Starter starter);
void setFolderOpener(FolderOpener opener);

bool start(const Command& command);
bool openFolder(const QString& localFolder);

// The first command whose program is on the path, with the program's full
// path; an empty program when none is.
Command firstOnPath(std::initializer_list<Command> candidates);

// The desktop's own tools: the sound mixer, the display settings and the
// date and time settings. Each starts the first one installed, or says that
// there is none.
void startMixer();
void startDisplaySettings();
void startDateTimeSettings();

// The outside signage player's program: the setting SignagePlayerProgram,
// by default its usual install path. A Windows path maps to its drive folder.
QString signagePlayerProgram();

}
