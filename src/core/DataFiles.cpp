#include "DataFiles.h"

namespace DataFiles {

namespace {
QString within(const QString& folder, const QString& name) { return folder + u'\\' + name; }
}

QString currentPlaylist(const QString& data) { return within(data, QStringLiteral("PlayList.Ref")); }
QString playlistBackup(const QString& data) { return within(data, QStringLiteral("PlayList.bak")); }
QString extraCategories(const QString& data) { return within(data, QStringLiteral("extracats.ref")); }
QString resumePoint(const QString& data) { return within(data, QStringLiteral("point.txt")); }
QString audioLevel(const QString& data) { return within(data, QStringLiteral("au.txt")); }
QString missingReport(const QString& data) { return within(data, QStringLiteral("Missing.txt")); }
QString defaultBarSkin(const QString& data) { return within(data, QStringLiteral("skins\\videobar\\YouAre390-Pink.swf")); }
QString bannerPicture(const QString& data) { return within(data, QStringLiteral("banner.jpg")); }
QString blankInstructions(const QString& data) { return within(data, QStringLiteral("blankinstru.ini")); }
QString liveInstructions(const QString& data) { return within(data, QStringLiteral("liveinstru.ini")); }

QString playLogs(const QString& data) { return within(data, QStringLiteral("PlayLogs")); }
QString debugLog(const QString& data) { return within(playLogs(data), QStringLiteral("DEBUG.txt")); }
QString sequenceLog(const QString& data, const QString& stamp)
{
    return within(playLogs(data), QStringLiteral("SEQUENCE-") + stamp + QStringLiteral(".txt"));
}
QString oldSequenceLog(const QString& data) { return within(playLogs(data), QStringLiteral("SEQUENCE.txt")); }
QString movieLog(const QString& data) { return within(playLogs(data), QStringLiteral("MOVIES.txt")); }
QString adLog(const QString& data) { return within(playLogs(data), QStringLiteral("ADS.txt")); }

}
