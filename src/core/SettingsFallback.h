#pragma once

// The edition's settings file as the start finds it. A file that reads whole
// is kept beside it as "<file>.lastgood". A damaged one (unreadable, empty,
// too large for a settings file, not text, or without a key in a section) is
// kept as "<file>.damaged" and the last copy that read whole takes its place,
// so that a restart comes back with the operator's settings (auto start among
// them); the operator is told and the log names both files. A missing file is
// no fault: the settings take their defaults.
namespace SettingsFallback {

void checkEditionIni();

}
