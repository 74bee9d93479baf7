// The channel stays on air through entries that start where their media
// ends: a restart whose resume point lies in an entry's last second, a still
// picture in the queue. The whole program on the real player, in real time.
#include "ProgramFixture.h"

#include "core/PlaylistFile.h"
#include "core/Settings.h"
#include "media/CadmerPlayer.h"
#include "playlist/frmMovieData.h"
#include "support/ServeUntil.h"

#include <QImage>

namespace {
class OnAirAfterAnything : public ProgramFixture {
protected:
    // The next entry is on air within `ms`: the queue moved on to `file` and the player plays it.
    bool movesOnTo(const QString& file, int ms = 5000)
    {
        const QString path = "C:\\Media\\Movies\\" + file;
        return serveUntil([&] { return queued() == 1 && player().MediaInfo().startsWith(path); }, ms);
    }
};
}

TEST_F(OnAirAfterAnything, ARestartInAnEntrysLastSecondGoesOnAirWithTheEntryAfterIt)
{
    // To one second past the clip's length, as the editor keeps a length; the
    // program was killed as the last second of "Ending" was written.
    PlaylistEntry ending = place({ "Ending.mp4", 2 });
    ending.To = 3;
    PlaylistFile::write("C:\\Pellior3\\PlayList.Ref", { ending, place({ "Next.mp4", 3 }) });
    operatorWindow().SHOWPLAYLIST();
    Settings.run.PlayPosition = 2;
    startPlay();
    EXPECT_TRUE(movesOnTo("Next.mp4"));
}

TEST_F(OnAirAfterAnything, APictureEntryPlaysItsDurationAndTheQueueGoesOn)
{
    ASSERT_TRUE(QImage(320, 240, QImage::Format_RGB32).save(data("../Media/Movies/Still.png")));
    PlaylistEntry still;
    still.Time = "07/03/2026 10:00:00";
    still.File = "Still.png";
    still.Duration = 2;
    still.CAT = 1;
    PlaylistFile::write("C:\\Pellior3\\PlayList.Ref", { still, place({ "Next.mp4", 3 }) });
    operatorWindow().SHOWPLAYLIST();
    startPlay();
    EXPECT_FALSE(movesOnTo("Next.mp4", 1500)) << "the picture is on air for its duration";
    EXPECT_TRUE(movesOnTo("Next.mp4"));
}
