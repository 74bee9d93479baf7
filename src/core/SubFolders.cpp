#include "SubFolders.h"

#include "platform/WinPath.h"

#include <QDir>
#include <QFileInfo>

namespace SubFolders {

QStringList list(bool radioEdition)
{
    if (radioEdition) {
        return { "\\music", "\\Mp3", "\\playlists", "\\playlists\\Movies", "\\playlists\\Ads", "\\data",
            "\\ads", "\\AdRef", "\\PlayLogs" };
    }
    return { "\\scripts", "\\logos1", "\\logos2", "\\logos3", "\\logos4", "\\PlayLogs", "\\images", "\\data",
        "\\ads", "\\music", "\\skins", "\\skins\\VideoBar", "\\skins\\InfoBarPNG1", "\\skins\\InfoBarPNG2",
        "\\skins\\InfoBarPNG3", "\\skins\\InfoBarPNG4", "\\Mp3", "\\Backgrounds", "\\images\\templates",
        "\\playlists", "\\playlists\\Movies", "\\playlists\\Ads", "\\VerticalAds", "\\NewsClips",
        "\\NewsText", "\\AdRef", "\\Temp", "\\Info1", "\\Info2", "\\Info3", "\\Info4", "\\tmp" };
}

void makeSubFolders(const QString& dataFolder, bool radioEdition)
{
    for (const QString& path : list(radioEdition)) {
        // The parent resolves to whatever spelling exists; only the last
        // level is created, so a missing parent makes the create fail.
        const QString local = WinPath::toLocal(dataFolder + path);
        const QFileInfo info(local);
        if (info.exists()) continue;
        QDir(info.absolutePath()).mkdir(info.fileName());
    }
}

}
