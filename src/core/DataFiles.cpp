#include "DataFiles.h"

namespace DataFiles {

namespace {
QString within(const QString& folder, const QString& name) { return folder + u'\\' + name; }
}

QString currentPlaylist(const QString& dataFolder) { return within(dataFolder, QStringLiteral("PlayList.Ref")); }
QString playlistBackup(const QString& dataFolder) { return within(dataFolder, QStringLiteral("PlayList.bak")); }
QString extraCategories(const QString& dataFolder) { return within(dataFolder, QStringLiteral("extracats.ref")); }
QString resumePoint(const QString& dataFolder) { return within(dataFolder, QStringLiteral("point.txt")); }
QString audioLevel(const QString& dataFolder) { return within(dataFolder, QStringLiteral("au.txt")); }
QString missingReport(const QString& dataFolder) { return within(dataFolder, QStringLiteral("Missing.txt")); }
QString bannerPicture(const QString& dataFolder) { return within(dataFolder, QStringLiteral("banner.jpg")); }
QString blankInstructions(const QString& dataFolder) { return within(dataFolder, QStringLiteral("blankinstru.ini")); }
QString liveInstructions(const QString& dataFolder) { return within(dataFolder, QStringLiteral("liveinstru.ini")); }

QString playLogs(const QString& dataFolder) { return within(dataFolder, QStringLiteral("PlayLogs")); }
QString debugLog(const QString& dataFolder) { return within(playLogs(dataFolder), QStringLiteral("DEBUG.txt")); }
QString sequenceLog(const QString& dataFolder, const QString& stamp)
{
    return within(playLogs(dataFolder), QStringLiteral("SEQUENCE-") + stamp + QStringLiteral(".txt"));
}
QString oldSequenceLog(const QString& dataFolder)
{
    return within(playLogs(dataFolder), QStringLiteral("SEQUENCE.txt"));
}
QString movieLog(const QString& dataFolder) { return within(playLogs(dataFolder), QStringLiteral("MOVIES.txt")); }
QString adLog(const QString& dataFolder) { return within(playLogs(dataFolder), QStringLiteral("ADS.txt")); }

}
