#include "Cadmer.h"

namespace {
Cadmer::PathMapper& pathMapper()
{
    static Cadmer::PathMapper mapper;
    return mapper;
}
}

Cadmer::~Cadmer() = default;

void Cadmer::setPathMapper(PathMapper mapper) { pathMapper() = std::move(mapper); }

QString Cadmer::localPath(const QString& path) { return pathMapper() ? pathMapper()(path) : path; }
