/*
 * Runs the whole program inside the test process, on temporary drives and with the real player.
 * The constructor resets the shared state, fills in the settings a session needs and registers the
 * program's parts; the destructor unloads the windows and brings the double players back. A test
 * first calls queue(), which places clips in the media folders and writes the playlist, then
 * startPlay(), which starts the session through the operator window. Only after that do player()
 * and frame() have an output to work on.
 */
#include "ProgramFixture.h"

#include "app/ProgramStartUp.h"
#include "common/NewsEdition.h"
#include "core/AppGlobals.h"
#include "core/Forms.h"
#include "core/PlaylistFile.h"
#include "core/Settings.h"
#include "core/StartUp.h"
#include "engine/Links.h"
#include "engine/QueueFile.h"
#include "engine/frmPlay.h"
#include "media/CadmerPlayer.h"
#include "platform/FileWriteQueue.h"
#include "platform/MessageSink.h"
#include "media/MpvPlayer.h"
#include "media/Players.h"
#include "playlist/OperatorPanels.h"
#include "playlist/OutputWindow.h"
#include "playlist/SessionState.h"
#include "playlist/frmMovieData.h"
#include "support/DoublePlayers.h"
#include "support/MediaClip.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTimer>

namespace {

// A dark, even picture, so that every overlay stands out in the frame.
QString keptClip(int seconds)
{
    const QString file = keptClipFolder() + QStringLiteral("/program-dark-%1s.mp4").arg(seconds);
    ClipRecipe recipe;
    // Gray 0x20 is 32, well under the level of 60 that tests pass to brightPixels(), so the bare
    // picture does not count as an overlay.
    recipe.video = QStringLiteral("color=c=0x202020:size=320x240:rate=25");
    recipe.seconds = seconds;
    return makeClip(file, recipe) ? file : QString();
}

}

ProgramFixture::ProgramFixture()
{
    StartUp::resetShared();
    Session = SessionState {};
    Links::resetAll();
    MessageSink::clear();
    useNewsEdition(drives.programDir());
    App.ScaleX = App.ScaleY = 0.9;
    App.OutputWidth = 720;
    App.OutputHeight = 540;
    App.VideoFrameWidth = 720;
    App.VideoFrameHeight = 540;
    // Categories and folders must agree with place(), which copies films to Media/Movies as
    // category 1 and spot ads to Media/Ads as category 11.
    Settings.run.CategoryFolders[1] = QStringLiteral("C:\\Media\\Movies");
    Settings.run.CategoryNames[1] = QStringLiteral("Movies");
    Settings.run.CategoryFolders[10] = QStringLiteral("C:\\Media\\Fillers");
    Settings.run.AdFolder = QStringLiteral("C:\\Media\\Ads");
    Settings.playout.DoNotLogPlintor = 1;
    Settings.feeds.LogServiceAddress = QStringLiteral("127.0.0.1:0"); // a free port, not the program's own
    QDir c(drives.drive('C'));
    for (const char* folder : { "Pellior3/playLogs", "Pellior3/temp", "Pellior3/skins", "Pellior3/Info1",
             "Pellior3/Info2", "Pellior3/Info3", "Pellior3/Info4", "Pellior3/playlists/movies",
             "Pellior3/playlists/ads", "Pellior3/AdRef", "Media/Movies", "Media/Ads", "Media/Fillers" })
        c.mkpath(QString::fromLatin1(folder));
    // mpv's null audio output lets clips play on a machine without a sound device.
    MpvPlayer::setGlobalOptions({ { "ao", "null" } });
    Players::setFactory({});
    registerProgramAtStartUp();
}

// The windows go before the write queue is drained, so that anything they queue while closing is
// still written while the temporary drives exist; those are destroyed only after this body.
ProgramFixture::~ProgramFixture()
{
    frmMovieData::unload();
    Forms::unloadAll();
    OperatorPanels::clear();
    FileWriteQueue::drain();
    OutputWindows::setFactory({});
    Links::resetAll();
    useDoublePlayers();
    MpvPlayer::setGlobalOptions({});
}

PlaylistEntry ProgramFixture::place(const Clip& clip)
{
    const QString made = keptClip(clip.seconds);
    EXPECT_FALSE(made.isEmpty()) << "ffmpeg made no clip";
    const QString folder = clip.spotAd ? QStringLiteral("Media/Ads/") : QStringLiteral("Media/Movies/");
    const QString local = drives.drive('C') + "/" + folder + clip.file;
    // QFile::copy does not overwrite, so without this a file name placed twice in one test would
    // fail.
    QFile::remove(local);
    EXPECT_TRUE(QFile::copy(made, local)) << local.toStdString();
    PlaylistEntry e;
    e.Time = QStringLiteral("07/03/2026 10:00:00");
    e.File = clip.file;
    e.Duration = qint16(clip.seconds);
    e.CAT = clip.spotAd ? 11 : 1;
    // The entry plays whole: a clip of 30 seconds gets Duration 30, From 0 and To 30.
    e.From = 0;
    e.To = clip.seconds;
    return e;
}

void ProgramFixture::queue(const QList<Clip>& clips)
{
    QList<PlaylistEntry> entries;
    for (const Clip& clip : clips)
        entries << place(clip);
    PlaylistFile::write(QStringLiteral("C:\\Pellior3\\PlayList.Ref"), entries);
    operatorWindow().SHOWPLAYLIST();
}

frmPlay& ProgramFixture::startPlay()
{
    frmMovieData& window = operatorWindow();
    window.Check1->setChecked(true);
    window.cmdStartPlaylist_Click();
    frmPlay* play = output();
    if (!play) {
        ADD_FAILURE() << "no output window: " << MessageSink::shown().join('|').toStdString();
        // A reference cannot stand for a missing output, so the exception ends the test here, with
        // the program's own messages already in the failure.
        throw std::runtime_error("no output window");
    }
    EXPECT_TRUE(player().waitForMainFrame(5000)) << MessageSink::shown().join('|').toStdString();
    return *play;
}

void ProgramFixture::stop() { operatorWindow().cmdStopSession_Click(); }

frmMovieData& ProgramFixture::operatorWindow() { return frmMovieData::load(); }

// Null when no operator window is loaded, when it has no output window, or when that window's
// widget is not a frmPlay.
frmPlay* ProgramFixture::output() const
{
    frmMovieData* window = frmMovieData::loaded();
    OutputWindow* out = window ? window->outputWindow() : nullptr;
    return out ? qobject_cast<frmPlay*>(out->widget()) : nullptr;
}

// Needs a running session, as output() is not checked; a player of another type throws
// std::bad_cast.
CadmerPlayer& ProgramFixture::player() const { return dynamic_cast<CadmerPlayer&>(output()->Cadmer1()); }

// The deep copy keeps its pixels whatever the player later does with its own image.
QImage ProgramFixture::frame() const { return player().composeNextFrame().copy(); }

void ProgramFixture::reshowOverlays() const
{
    frmPlay* play = output();
    // Runs the timer's handler at once instead of waiting for it, and does nothing when no reshow
    // is pending.
    if (play && play->tmrGapToShowControls->isActive()) play->tmrGapToShowControls_Timer();
}

int ProgramFixture::queued() const { return QueueFile::count(QueueFile::currentPath()); }

QString ProgramFixture::data(const QString& relative) const
{
    return drives.drive('C') + "/Pellior3/" + relative;
}

void ProgramFixture::write(const QString& relative, const QByteArray& bytes) const
{
    TempDrives::writeFile(data(relative), bytes);
}

// Counts pixels strictly brighter than `level` by qGray, which weighs green most: pure red gives
// 87 and passes 60, the dark clip's 32 does not. The area is clipped to the frame, and one wholly
// outside counts 0.
int ProgramFixture::brightPixels(const QImage& frame, QRect area, int level)
{
    area &= frame.rect();
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            count += qGray(frame.pixel(x, y)) > level;
    return count;
}
