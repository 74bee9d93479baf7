#include "Cadmer.h"

#include "platform/WinPath.h"

Cadmer::~Cadmer() = default;

QString Cadmer::localPath(const QString& path)
{
    if (path.contains(QLatin1String("://"))) return path;
    return WinPath::toLocal(path);
}
