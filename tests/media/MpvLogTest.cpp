#include "media/MpvPlayer.h"

#include "CadmerTestMedia.h"
#include "platform/DiagnosticLog.h"
#include "platform/RuntimeError.h"
#include "platform/TempStateHome.h"

#include <QFile>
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
