#pragma once

#include <QString>

// Starting the program with the desktop session: an XDG autostart entry
// <config>/autostart/<name>.desktop ($XDG_CONFIG_HOME or ~/.config). The entry
// present means the program starts at logon.
namespace RunAtStartup {

// The program's own file name without its extension.
QString programName();
// The executable that is running: the entry starts it, wherever the
// program folder (PELLIOR_PROGRAM_DIR) is.
QString programFile();

QString entryPath(const QString& name);

// True when the entry of `name` exists.
bool IsRunAtStartup(const QString& name);

// Writes the entry `name` that starts `program` (on) or removes it (off). A
// folder that cannot be made or an entry that cannot be written is reported
// through the message window; removing an entry that is not there is no error.
void SetRunAtStartup(const QString& name, const QString& program, bool on);

// The Exec value that runs `program` with no arguments, quoted and escaped
// as the desktop-entry format asks.
QString execValue(const QString& program);

}
