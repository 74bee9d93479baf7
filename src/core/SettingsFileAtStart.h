#pragma once

#include <QByteArray>
#include <QString>

// The one settings file the program reads, said: the data folder's pelr.ini
// (the edition's settings file) is written at the first start with every key
// the program reads there at its default, a comment line heading each room's
// keys; its path is logged at every start; and a key of the control, alert
// or loudness rooms that stands in the program folder's copy, where the
// program does not read it, is logged once with both files named.
namespace SettingsFileAtStart {

// The text of a new edition's settings file: [General], then each room's
// keys after a "; <room>" line, each at the value its field holds now (the
// defaults, when the file was missing). A key whose default the program works
// out at each start (from the output's size, the edition, a skin on disk) is
// written empty, which reads as a missing key does. Windows-1252 with CR LF.
QByteArray defaultsText();

// Whether nothing at all stands at the settings file `path` (a Windows path
// on a mapped drive): the program's first start there.
bool missing(const QString& path);

// Writes the edition's settings file when nothing stands at its name, after
// the read that gave the fields their defaults; false when it could not be written.
bool writeIfMissing();

// Logs the path of the file read, and the keys of the three rooms found
// in the program folder's copy when that is another file; `programSettings`
// is where that copy's keys are read from, as the start's check of it said.
void tell(const QString& programSettings);

}
