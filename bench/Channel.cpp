#include "Channel.h"

#include "app/ProgramStartUp.h"
#include "common/NewsEdition.h"
#include "core/Forms.h"
#include "core/Settings.h"
#include "core/StartUp.h"
#include "engine/Links.h"
#include "media/MpvPlayer.h"
#include "media/Players.h"
#include "playlist/SessionState.h"

#include <QDir>
#include <QFile>

Channel::Channel(QSize size, const QString& media)
{
    StartUp::resetShared();
    Links::resetAll();
    Session = SessionState {};
    useNewsEdition(drives.programDir());
    App.Resolution = size.width();
    App.ScaleX = size.width() / 800.0;
    App.ScaleY = size.height() / 600.0;
    App.OutputWidth = size.width();
    App.OutputHeight = size.height();
    App.VideoFrameWidth = size.width();
    App.VideoFrameHeight = size.height();
    App.MediaFilePattern = "*.MP4";
    registerProgramAtStartUp();
    Players::setFactory({});
    MpvPlayer::setGlobalOptions({});
    QDir().mkpath(drives.drive('C') + "/Pellior3/PlayLogs");
    QDir().mkpath(drives.drive('C') + "/Pellior3/temp");
    QFile::link(media, drives.drive('C') + "/media");
    Settings.run.CategoryFolders[2] = "C:\\media";
    Settings.run.AdFolder = "C:\\media";
}

Channel::~Channel()
{
    Forms::unloadAll();
    Links::resetAll();
}
