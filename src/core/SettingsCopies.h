#pragma once

#include <QByteArray>
#include <QString>

// What the program writes of a settings file besides its keys: the copies
// beside it (the last good one, a damaged one) and whatever takes its place.
// The settings hold a hashed code and password, so each holds them sealed and
// is readable by the program's user alone.
namespace SettingsCopies {

// `bytes` of a settings file with every clear secret in them sealed.
QByteArray sealed(const QByteArray& bytes);

// Sets whatever stands at the damaged local file's name aside, by a rename
// to the first free name of DamagedFile::copyName, so that a file of any
// size costs nothing to keep. A plain file there becomes the program's
// alone, and one that holds a clear secret is rewritten with it sealed,
// unless that costs its size (over 64 MB, or a sparse file). Where it went,
// empty when it could not be moved.
QString keepDamaged(const QString& local);

}
