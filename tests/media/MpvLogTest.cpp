#include "media/MpvPlayer.h"
#include "media/MpvLog.h"

#include "CadmerTestMedia.h"
#include "platform/DiagnosticLog.h"
#include "platform/RuntimeError.h"
#include "platform/TempStateHome.h"

#include <QFile>
#include <mpv/client.h>
#include <gtest/gtest.h>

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

// The null audio output, used where there is no sound device, reports
// "illegal state" at most entry changes: a choice, not a fault; each of its
// complaints is a warning, written once a run (the players of earlier tests
// in this run may have written the usual one already).
TEST(DiagnosticLog, TheNullAudioOutputsStateComplaintIsOneWarning)
{
    TempStateHome state;
    DiagnosticLog::install();
    const auto complain = [](const char* text) {
        mpv_event_log_message message {};
        message.prefix = "ao/null";
        message.level = "error";
        message.log_level = MPV_LOG_LEVEL_ERROR;
        message.text = text;
        mpv_event event {};
        event.event_id = MPV_EVENT_LOG_MESSAGE;
        event.data = &message;
        return MpvLog::forward(event);
    };
    for (int change = 0; change < 10; ++change) {
        EXPECT_TRUE(complain("illegal state: start() while paused\n"));
        EXPECT_TRUE(complain("illegal state: reset() while draining\n"));
    }
    const QString log = QString::fromUtf8(fileContents(DiagnosticLog::filePath()));
    EXPECT_LE(log.split('\n').filter("ao/null: illegal state: start() while paused").size(), 1) << log.toStdString();
    const QStringList lines = log.split('\n').filter("ao/null: illegal state: reset() while draining");
    ASSERT_EQ(lines.size(), 1) << log.toStdString();
    EXPECT_FALSE(log.contains("critical")) << log.toStdString();
}
