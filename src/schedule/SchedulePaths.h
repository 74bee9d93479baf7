#pragma once

#include <QString>

class QDate;

// Where the day schedules and their lists live under the data folder
// (App.DataFolder), as Windows paths.
namespace SchedulePaths {

// "DD-MM-YYYY", the date form of the day files and of the shown date.
QString dateText(const QDate& date);

QString movieLists(); // <DataFolder>\playlists\movies
QString adLists(); // <DataFolder>\playlists\ads
QString wizardFolder(); // <DataFolder>\AdRef
// <DataFolder>\playlists\MV-<DD-MM-YYYY>.ref
QString dayFile(const QDate& date);
// <DataFolder>\PlayLogs\TimeList-<DD-MM-YYYY>.txt
QString dayTextCopy(const QDate& date);
// <DataFolder>\AdRef\AD-<slot code>.ref
QString wizardSlotList(const QString& slotCode);
// <DataFolder>\LiveAdList.ref
QString liveAdList();
// <DataFolder>\data
QString exportFolder();

// Deletes the file when it exists; one that cannot be deleted raises error 75.
void removeIfPresent(const QString& path);

}
