#pragma once

#include "common/TempDrives.h"

#include <QSize>
#include <QString>

// The news edition at an output of `size` with the program's windows and
// links as its start-up installs them, real players, and sound on the
// program's own audio output; the folder `media` is category folder 2 and
// the spot ads' folder.
struct Channel {
    TempDrives drives;

    Channel(QSize size, const QString& media);
    ~Channel();
};
