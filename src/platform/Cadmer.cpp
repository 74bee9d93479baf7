#include "Cadmer.h"

#include "platform/WinPath.h"

namespace {
Cadmer::PathMapper& pathMapper()
{
    static Cadmer::PathMapper mapper;
    return mapper;
}
}

Cadmer::~Cadmer() = default;

void Cadmer::setPathMapper(PathMapper mapper) { pathMapper() = std::move(mapper); }

QString Cadmer::localPath(const QString& path)
{
    if (path.contains(QLatin1String("://"))) return path;
    return pathMapper() ? pathMapper()(path) : WinPath::toLocal(path);
}
