#pragma once

#include <QString>

// The files and folders the program keeps in its data folder, named in one
// place. Each takes the data folder (a Windows path) and gives the Windows
// path of the file; names are matched without regard to case.
namespace DataFiles {

QString currentPlaylist(const QString& dataFolder); // PlayList.Ref, the queue on air
QString playlistBackup(const QString& dataFolder); // PlayList.bak
QString extraCategories(const QString& dataFolder); // extracats.ref
QString resumePoint(const QString& dataFolder); // point.txt
QString audioLevel(const QString& dataFolder); // au.txt
QString missingReport(const QString& dataFolder); // Missing.txt
QString bannerPicture(const QString& dataFolder); // banner.jpg, shown by blank slots and the empty queue
QString blankInstructions(const QString& dataFolder); // blankinstru.ini
QString liveInstructions(const QString& dataFolder); // liveinstru.ini
QString defaultBarSkin(const QString& dataFolder); // skins\videobar\YouAre390-Pink.swf, the watching bar's own

// The play logs and what is written beside them.
QString playLogs(const QString& dataFolder); // PlayLogs
QString debugLog(const QString& dataFolder); // PlayLogs\DEBUG.txt
QString sequenceLog(const QString& dataFolder, const QString& stamp); // SEQUENCE-<stamp>.txt
QString oldSequenceLog(const QString& dataFolder); // SEQUENCE.txt
QString movieLog(const QString& dataFolder); // MOVIES.txt
QString adLog(const QString& dataFolder); // ADS.txt

}
