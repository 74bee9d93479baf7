/*
 * Reports ended media together with their layer, and maps the program's paths to local ones.
 */
#include "Cadmer.h"

#include "platform/WinPath.h"

#include <QPointer>

Cadmer::~Cadmer() = default;

void Cadmer::raiseMediaEnded(int layer)
{
    const QPointer<Cadmer> alive(this);
    m_endedLayer = layer;
    emit MediaEnded();
    // A handler may have deleted this object, and then the member must not be written.
    if (alive) m_endedLayer = -1;
}

QString Cadmer::localPath(const QString& path)
{
    if (path.contains(QLatin1String("://"))) return path;
    return WinPath::toLocal(path);
}
