#include "media/MpvPlayer.h"

#include "CadmerTestMedia.h"
#include "media/MpvTeardown.h"
#include "platform/DiagnosticLog.h"
#include "platform/RuntimeError.h"
#include "platform/TempStateHome.h"
#include "support/LoggedLines.h"

#include <QFile>
#include <QTemporaryFile>
#include <cstdio>
#include <gtest/gtest.h>
#include <memory>
#include <unistd.h>

TEST(DiagnosticLog, MpvWarningsAndRefusedCallsReachTheMpvCategory)
{
    TempStateHome state;
    DiagnosticLog::install();
    const QString junk = CadmerTestMedia::instance().path("junk-for-log.mp4");
    QFile file(junk);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a media file");
    file.close();
    MpvPlayer::setGlobalOptions({ { "ao", "null" }, { "no-such-option", "1" } });
    {
        MpvPlayer player;
        EXPECT_THROW(player.load(junk, 0, 0, false, true), RuntimeError);
    }
    CadmerTestMedia::instance().useTestOptions();
    const QByteArray log = fileContents(DiagnosticLog::filePath());
    EXPECT_TRUE(log.contains("pellior.mpv: set_option no-such-option failed")) << log.constData();
    EXPECT_TRUE(log.contains("critical pellior.mpv: cplayer: Failed to recognize file format"))
        << log.constData();
}

// FFmpeg's lines come to the log, not to standard error, also once the
// player that started first has ended: the level meter's filter writes its
// summary as the players end, and only warnings and errors are kept.
TEST(DiagnosticLog, FfmpegLinesStayOffTheTerminalAfterTheFirstPlayerEnds)
{
    const QString clip = CadmerTestMedia::instance().clip(4); // still playing as they end
    QTemporaryFile terminal;
    ASSERT_TRUE(terminal.open());
    std::fflush(stderr);
    const int kept = ::dup(STDERR_FILENO);
    ::dup2(terminal.handle(), STDERR_FILENO);
    {
        const LoggedLines logged; // the program's own lines
        auto first = std::make_unique<MpvPlayer>();
        MpvPlayer second;
        for (MpvPlayer* player : { first.get(), &second }) {
            player->setLevelMeter(true);
            player->load(clip, 0, 0, false, false);
        }
        serveUntil([] { return false; }, 300);
        first.reset();
    }
    MpvTeardown::waitForAll(); // the players end behind the UI thread
    std::fflush(stderr);
    ::dup2(kept, STDERR_FILENO);
    ::close(kept);
    terminal.seek(0); // standard error moved the offset they share
    const QByteArray written = terminal.readAll();
    EXPECT_TRUE(written.isEmpty()) << written.constData();
}
