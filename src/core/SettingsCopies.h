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

// Copies the damaged local file, whatever its size, beside it under the
// first free name of DamagedFile::copyName, its clear secrets sealed; the
// copy's local path, empty when it could not be made.
QString keepDamaged(const QString& local);

}
