#pragma once

#include <QString>

// A settings file as the start finds it (the edition's, and the program
// folder's with the category folders). A file that reads whole is kept beside
// it as "<file>.lastgood". A damaged one is set aside as "<file>.damaged" and
// the last copy that read whole takes its place, so that a restart comes back
// with the operator's settings (auto start and the category folders among
// them); the operator is told and the message and the log name both files.
// Damaged is anything at the name but a plain file (a folder, a FIFO, a link
// to a device), a file that cannot be read, too large for a settings file or
// not text, with a key outside any section, or one that has lost its end:
// its last line without its line end (the program ends every line it
// writes), or its lines the first lines of the last good copy and fewer (the
// program sets keys in place and adds them, but takes no line away). A file
// of text with no key yet is whole. Without such a copy, the readable keys of
// the damaged file still count. A missing file is no fault: the settings take
// their defaults. The file and every copy hold the file's secrets sealed and
// are the program's alone.
namespace SettingsFallback {

// `path` is the program's path of the file; the path to read its settings
// from: its own, or its copy's where the copy cannot take its place.
QString check(const QString& path);
}
