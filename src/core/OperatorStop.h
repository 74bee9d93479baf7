#pragma once

#include <QString>

// The operator's Stop kept across a restart: a program that comes back on air
// by itself (under the service manager, or with --on-air) stays off air after
// it, until a session starts again. Kept as a small file beside the queue in
// the data folder, written behind the UI thread.
namespace OperatorStop {

// The file, a Windows path in the data folder.
QString path();
// The operator stopped the session; nothing when the data folder cannot take it (logged).
void save();
// A session started: the stop no longer stands.
void clear();
// The last session ended by the operator's Stop.
bool stands();

}
