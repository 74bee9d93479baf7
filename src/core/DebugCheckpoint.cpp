#include "DebugCheckpoint.h"

#include "platform/ErrorTrap.h"
#include "platform/TextFile.h"

#include <QString>

void DebugCheckpoint::write(const QString& dataFolder, int debugVersion, const QString& marker)
{
    if (debugVersion != 1) return;
    ErrorTrap::ignore(QStringLiteral("DEBUG"),
        [&] { TextFile::appendLine(dataFolder + QStringLiteral("\\playLogs\\DEBUG.txt"), marker); });
}
