#include "AdGroupExport.h"

#include "core/AppGlobals.h"
#include "platform/TextFile.h"

namespace AdGroupExport {

namespace {
constexpr int exportedColumns[] = { 0, 1, 2, 4, 6, 7, 8, 9 };

QString line(const QStringList& cells)
{
    QStringList picked;
    for (int column : exportedColumns)
        picked << cells.value(column);
    return picked.join(u'\t');
}
}

QStringList lines(const QList<QStringList>& gridRows)
{
    QStringList out;
    for (const QStringList& row : gridRows)
        out << line(row);
    return out;
}

QString path(const QString& name, const QString& extension)
{
    return App.DataFolder + QStringLiteral("\\data\\") + name + u'.' + extension;
}

void append(const QString& path, const QStringList& lines)
{
    for (const QString& l : lines)
        TextFile::appendLine(path, l);
}

}
