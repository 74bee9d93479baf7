#include "FolderEntry.h"

#include "SafeFileName.h"
#include "WinPath.h"

#include <QFileInfo>
#include <QRegularExpression>

namespace FolderEntry {

namespace {

// Whether the local `path` below `folder` stays in it once links are
// followed: the deepest part of it that exists (a link counts, dangling or
// not) must lie in the folder's own real place.
bool staysInside(const QString& folder, QString path)
{
    const QString realFolder = QFileInfo(folder).canonicalFilePath();
    // No folder yet: nothing on disk can lead out of it.
    if (realFolder.isEmpty()) return true;
    const QString within = realFolder.endsWith(u'/') ? realFolder : realFolder + u'/';
    while (path.size() > folder.size()) {
        const QFileInfo part(path);
        if (part.exists() || part.isSymLink()) {
            const QString real = part.canonicalFilePath();
            return real.startsWith(within) || real == realFolder;
        }
        path = part.path();
    }
    return true;
}

}

std::optional<QString> pathIn(const QString& folder, const QString& name)
{
    const QString base = folder.trimmed();
    if (base.isEmpty()) return std::nullopt;
    static const QRegularExpression separators(QStringLiteral("[\\\\/]"));
    // Every part a name within its folder: an empty part (a root, a doubled
    // or trailing "\"), "..", a drive colon and control characters lead out.
    const QStringList parts = name.trimmed().split(separators);
    for (const QString& part : parts)
        if (!SafeFileName::isBare(part)) return std::nullopt;
    const QString path = base + u'\\' + parts.join(u'\\');
    if (!staysInside(WinPath::toLocal(base), WinPath::toLocal(path))) return std::nullopt;
    return path;
}

}
