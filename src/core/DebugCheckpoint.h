#pragma once

class QString;

// The checkpoints of the stop sequence and of a few editors, for the
// developer: every writer appends to the one file <DataFolder>\playLogs\DEBUG.txt,
// and only while the debug setting is 1.
namespace DebugCheckpoint {

// Appends `marker` as one line when `debugVersion` is 1; a checkpoint never fails its caller.
void write(const QString& dataFolder, int debugVersion, const QString& marker);

}
