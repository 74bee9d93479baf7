#pragma once

#include <QString>

// A settings file as the start finds it (the edition's, and the program
// folder's with the category folders). A file that reads whole is kept beside
// it as "<file>.lastgood". A damaged one is kept as "<file>.damaged" and the
// last copy that read whole takes its place, so that a restart comes back
// with the operator's settings (auto start and the category folders among
// them); the operator is told and the message and the log name both files.
// Damaged is a file that cannot be read, is empty, too large for a settings
// file or not text, has no key in a section, or has lost its end: its last
// line without its line end (the program ends every line it writes), or its
// lines the first lines of the last good copy and fewer (the program sets
// keys in place and adds them, but takes no line away). Without such a copy,
// the readable keys of the damaged file still count. A missing file is no
// fault: the settings take their defaults. The file and every copy hold the
// file's secrets sealed and are the program's alone.
namespace SettingsFallback {

// `path` is the program's path of the file.
void check(const QString& path);

}
