#pragma once

#include <QString>

// A settings file as the start finds it (the edition's, and the program
// folder's with the category folders). A file that reads whole is kept beside
// it as "<file>.lastgood". A damaged one (unreadable, empty, too large for a
// settings file, not text, or without a key in a section) is kept as
// "<file>.damaged" and the last copy that read whole takes its place, so that
// a restart comes back with the operator's settings (auto start and the
// category folders among them); the operator is told and the message and the
// log name both files. Without such a copy, the readable keys of the damaged
// file still count. A missing file is no fault: the settings take their
// defaults. Every copy holds the file's secrets sealed and is the program's
// alone.
namespace SettingsFallback {

// `path` is the program's path of the file.
void check(const QString& path);

}
