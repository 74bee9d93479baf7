#include "RuntimeFolder.h"

#include <QDir>
#include <QStandardPaths>

namespace RuntimeFolder {

namespace {
QString& chosen()
{
    static QString folder;
    return folder;
}
}

QString path()
{
    if (!chosen().isEmpty()) return chosen();
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    return runtime.isEmpty() ? QDir::tempPath() : runtime;
}

void use(const QString& folder) { chosen() = folder; }

}
