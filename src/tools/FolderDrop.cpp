#include "FolderDrop.h"

#include "platform/WinPath.h"

#include <QFileInfo>
#include <QMimeData>
#include <QUrl>

namespace FolderDrop {

QString lastDroppedName(const QMimeData* data)
{
    if (!data || !data->hasUrls() || data->urls().isEmpty()) return {};
    const QString local = data->urls().constLast().toLocalFile();
    return WinPath::toWindows(local).replace(u'/', u'\\');
}

QString folderOf(const QString& droppedName)
{
    if (droppedName.isEmpty() || QFileInfo(WinPath::toLocal(droppedName)).isDir()) return droppedName;
    const qsizetype cut = droppedName.lastIndexOf(u'\\');
    return cut < 0 ? QString() : droppedName.left(cut);
}

QString ExtractFolderNameFromPath(const QString& path)
{
    const qsizetype cut = path.lastIndexOf(u'\\');
    return cut < 0 ? QString() : path.mid(cut + 1);
}

}
