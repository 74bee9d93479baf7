#include "SchedulePaths.h"

#include "core/AppGlobals.h"
#include "platform/RuntimeError.h"
#include "platform/WinPath.h"

#include <QDate>
#include <QFile>

namespace SchedulePaths {

QString dateText(const QDate& date)
{
    return QStringLiteral("%1-%2-%3")
        .arg(date.day(), 2, 10, QLatin1Char('0'))
        .arg(date.month(), 2, 10, QLatin1Char('0'))
        .arg(date.year(), 4, 10, QLatin1Char('0'));
}

QString movieLists() { return App.DataFolder + QStringLiteral("\\playlists\\movies"); }
QString adLists() { return App.DataFolder + QStringLiteral("\\playlists\\ads"); }
QString wizardFolder() { return App.DataFolder + QStringLiteral("\\AdRef"); }

QString dayFile(const QDate& date)
{
    return App.DataFolder + QStringLiteral("\\playlists\\MV-") + dateText(date) + QStringLiteral(".ref");
}

QString dayTextCopy(const QDate& date)
{
    return App.DataFolder + QStringLiteral("\\PlayLogs\\TimeList-") + dateText(date) + QStringLiteral(".txt");
}

QString wizardSlotList(const QString& slotCode)
{
    return wizardFolder() + QStringLiteral("\\AD-") + slotCode + QStringLiteral(".ref");
}

QString liveAdList() { return App.DataFolder + QStringLiteral("\\LiveAdList.ref"); }
QString exportFolder() { return App.DataFolder + QStringLiteral("\\data"); }

void removeIfPresent(const QString& path)
{
    if (WinPath::fileExists(path) && !QFile::remove(WinPath::toLocal(path))) raiseError(Err::PathFileAccess);
}

}
