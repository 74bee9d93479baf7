#include "media/MpvAudioOutput.h"

#include "CadmerTestMedia.h"
#include "media/CadmerPlayer.h"
#include "media/MpvPlayer.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The player's messages (category pellior.mpv) while it lives.
class MpvMessages {
public:
    MpvMessages()
    {
        lines().clear();
        m_previous = qInstallMessageHandler(&take);
    }
    ~MpvMessages() { qInstallMessageHandler(m_previous); }
    static QStringList& lines()
    {
        static QStringList all;
        return all;
    }

private:
    static void take(QtMsgType, const QMessageLogContext& context, const QString& text)
    {
        if (context.category && QByteArray(context.category) == "pellior.mpv") lines() << text;
    }
    QtMessageHandler m_previous = nullptr;
};

}

// The output is tried once: the one that opens is kept; without a device the
// null output is, said once, and entry after entry nothing else is tried.
TEST(MpvAudioOutput, IsChosenOnceAndWithoutADeviceIsTheNullOutputLoggedOnce)
{
    auto& media = CadmerTestMedia::instance();
    const QString clip = media.clip(0.4);
    QTemporaryDir folder;
    EXPECT_EQ(MpvAudioOutput::choose(
                  { { "ao", "pcm" }, { "ao-pcm-file", (folder.path() + "/probe.wav").toUtf8() } }),
        "pcm");
    EXPECT_EQ(MpvAudioOutput::driver(), "pcm");

    MpvMessages messages;
    // The only output allowed cannot open.
    EXPECT_EQ(
        MpvAudioOutput::choose({ { "ao", "pcm" }, { "ao-pcm-file", "/no-such-folder/probe.wav" } }), "null");
    EXPECT_EQ(MpvAudioOutput::driver(), "null");
    // The real player, its players naming no output of their own, entry after entry.
    MpvPlayer::setGlobalOptions({ { "untimed", "yes" }, { "ao-null-untimed", "yes" } });
    {
        CadmerPlayer player;
        int ended = 0;
        QObject::connect(&player, &Cadmer::MediaEnded, [&] { ++ended; });
        for (int entry = 1; entry <= 3; ++entry) {
            player.Open(clip, 0, 0, 0);
            player.Play();
            EXPECT_TRUE(serveUntil([&] { return ended == entry; })) << entry;
        }
    }
    media.useTestOptions();
    ASSERT_EQ(messages.lines().size(), 1) << messages.lines().join('\n').toStdString();
    EXPECT_TRUE(messages.lines()[0].startsWith("No audio output opens")) << messages.lines()[0].toStdString();
    EXPECT_TRUE(messages.lines()[0].contains("/no-such-folder/probe.wav")) << "the reason is in the line";
}
