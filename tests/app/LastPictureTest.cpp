// The last picture on air at the end of a session is the last one played,
// or black: the stop that the operator's Stop and a stop signal run puts no
// earlier frame of the entry (its first, a cued one) back on air before the
// output window goes. The whole program on the real player, under a virtual
// X server, where the frames reach the window through shared memory.
#include "ProgramFixture.h"

#include "core/PlaylistFile.h"
#include "engine/frmPlay.h"
#include "media/CadmerPlayer.h"
#include "media/MpvPlayer.h"
#include "playlist/frmMovieData.h"
#include "support/ServeUntil.h"
#include "support/StampedClip.h"

#include <QApplication>
#include <QPointer>
#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace {

class OutputOnX : public ProgramFixture {};

// What the output window shows, read back from the display at every event
// the program handles and at every frame composed, while the window is up.
class ShownPictures : public QObject {
public:
    ShownPictures(QWidget& output, CadmerPlayer& air)
        : m_output(&output)
    {
        qApp->installEventFilter(this);
        connect(&air, &CadmerPlayer::frameComposed, this, [this] { look(); });
        look();
    }
    ~ShownPictures() override { qApp->removeEventFilter(this); }

    QList<FrameStamp> seen; // each change of picture

protected:
    bool eventFilter(QObject*, QEvent*) override
    {
        look();
        return false;
    }

private:
    void look()
    {
        if (m_looking || !m_output || !m_output->isVisible() || !frmPlay::loaded()) return;
        m_looking = true;
        const QImage shown = m_output->screen()->grabWindow(m_output->winId()).toImage();
        const FrameStamp stamp = readStamp(shown, shown.rect());
        if (seen.isEmpty() || !(seen.last() == stamp)) seen << stamp;
        m_looking = false;
    }

    QPointer<QWidget> m_output;
    bool m_looking = false;
};

QString listed(const QList<FrameStamp>& stamps)
{
    QStringList texts;
    for (const FrameStamp& s : stamps)
        texts << QString("%1/%2").arg(s.clip).arg(s.frame);
    return texts.join(' ');
}

}

// The same clip twice, so that the entry after the one on air is cued at
// its first frame while the session stops.
TEST_F(OutputOnX, TheStopShowsNoFrameBeforeTheLastOnePlayed)
{
    ASSERT_TRUE(makeStampedClip(drives.drive('C') + "/Media/Movies/Stamped.mp4", 7, 100, QSize(320, 240)));
    const PlaylistEntry e { "07/03/2026 10:00:00", "Stamped.mp4", 4, 1, 0, 0, 0, 0, 4, "", "" };
    PlaylistFile::write(QStringLiteral("C:\\Pellior3\\PlayList.Ref"), { e, e });
    operatorWindow().SHOWPLAYLIST();
    frmPlay& play = startPlay();
    CadmerPlayer& air = player();
    ASSERT_TRUE(serveUntil([&] {
        const MpvPlayer* main = air.shownMainPlayer();
        return main && !main->frame().isNull() && readStamp(main->frame(), main->frame().rect()).frame >= 25;
    }, 10000));

    ShownPictures pictures(play, air);
    ASSERT_FALSE(pictures.seen.isEmpty());
    const FrameStamp before = pictures.seen.first();
    ASSERT_EQ(before.clip, 7) << "the entry is not on the output";
    stop();
    ASSERT_EQ(frmPlay::loaded(), nullptr);
    // Black, or the entry's frames in their order.
    int last = before.frame;
    const auto back = std::find_if(pictures.seen.cbegin(), pictures.seen.cend(), [&](const FrameStamp& stamp) {
        if (stamp == FrameStamp {}) return false;
        if (stamp.clip != 7 || stamp.frame < last) return true;
        last = stamp.frame;
        return false;
    });
    EXPECT_EQ(back, pictures.seen.cend()) << "shown in turn: " << listed(pictures.seen).toStdString();
}
