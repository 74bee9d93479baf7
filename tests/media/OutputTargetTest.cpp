/*
 * Checks how typed text becomes an output target, and what of that target reaches the encoder's
 * arguments and the log. Push addresses are normalised to a URL and a muxer, and recordings go to
 * a file or a loopback device. Refused input is recognised by the number of the RuntimeError it
 * throws. The loopback device is a setting shared by the whole program, so the order in which it
 * is set matters.
 */
#include "media/OutputTarget.h"

#include "common/TempDrives.h"
#include "platform/RuntimeError.h"

#include <QDir>
#include <gtest/gtest.h>

namespace {

// Gives 0 when nothing is thrown, so input that is wrongly accepted shows up as 0 against the
// expected number. Exceptions of other types pass through and fail the test.
int refusal(const std::function<void()>& work)
{
    try {
        work();
    } catch (const RuntimeError& e) {
        return e.number();
    }
    return 0;
}

}

TEST(OutputTargets, PushAddressesOfTheAllowedFormsOnly)
{
    struct Case {
        const char* server;
        const char* url; // nullptr: refused
        const char* muxer;
    };
    for (const Case& c : { Case { "udp://10.0.0.9:1234", "udp://10.0.0.9:1234?pkt_size=1316", "mpegts" },
             { "srt://relay.example:9000?mode=caller", "srt://relay.example:9000?mode=caller", "mpegts" },
             { "tcp://10.0.0.9:7000", "tcp://10.0.0.9:7000", "mpegts" },
             { "rtmp://live.example/app/key", "rtmp://live.example/app/key", "flv" },
             { "10.0.0.9", "udp://10.0.0.9:6677?pkt_size=1316", "mpegts" },
             { " relay.example:5000 ", "udp://relay.example:5000?pkt_size=1316", "mpegts" },
             { "[::1]:5000", "udp://[::1]:5000?pkt_size=1316", "mpegts" },
             { "file:///etc/passwd", nullptr, nullptr }, { "http://10.0.0.9/x", nullptr, nullptr },
             { "-y", nullptr, nullptr }, { "10.0.0.9:70000", nullptr, nullptr },
             { "host name", nullptr, nullptr }, { "concat:a|b", nullptr, nullptr }, { "", nullptr, nullptr },
             { "udp://:5000", nullptr, nullptr }, { "10.0.0.9;rm -rf", nullptr, nullptr },
             // Options of the URL never reach the encoder: a push target only pushes.
             { "tcp://0.0.0.0:9000?listen=1", "tcp://0.0.0.0:9000", "mpegts" },
             { "srt://relay.example:9000?mode=listener", "srt://relay.example:9000?mode=caller", "mpegts" },
             { "udp://10.0.0.9:1234?localport=1616&reuse=1", "udp://10.0.0.9:1234?pkt_size=1316", "mpegts" },
             { "rtmp://live.example/app/key?listen=1#x", "rtmp://live.example/app/key", "flv" },
             { "tcp://user:pw@10.0.0.9:7000/x", "tcp://10.0.0.9:7000", "mpegts" },
             { "tcp://[::1]:7000?listen=1", "tcp://[::1]:7000", "mpegts" } }) {
        // push() throws for these, so the comparisons below must be skipped: calling it again
        // outside refusal() would end the test.
        if (!c.url) {
            EXPECT_EQ(refusal([&] { OutputTargets::push(c.server); }), 5) << c.server;
            continue;
        }
        const OutputTarget t = OutputTargets::push(c.server);
        EXPECT_EQ(t.url, c.url) << c.server;
        EXPECT_EQ(t.muxer, c.muxer) << c.server;
    }
}

TEST(OutputTargets, RecordingToAFileOrTheVirtualCamera)
{
    TempDrives drives;
    // The folder has to exist before recording() is called, as the refusal for C:\missing shows;
    // day.ts itself is not created here and need not exist.
    QDir(drives.drive('C')).mkpath("rec");
    const OutputTarget file = OutputTargets::recording("C:\\rec\\day.ts");
    EXPECT_EQ(file.kind, OutputTarget::Kind::File);
    EXPECT_EQ(file.url, "file:" + drives.drive('C') + "/rec/day.ts");
    EXPECT_EQ(refusal([] { OutputTargets::recording("C:\\missing\\day.ts"); }), 76);
    EXPECT_EQ(refusal([] { OutputTargets::recording(" "); }), 5);

    OutputTargets::setLoopbackDevice("");
    EXPECT_EQ(refusal([] { OutputTargets::recording("VIR"); }), 68);
    // Nothing was created at this path, so a device that is named but absent is refused with the
    // same number.
    OutputTargets::setLoopbackDevice(drives.root() + "/no-video10");
    EXPECT_EQ(refusal([] { OutputTargets::recording("VIR"); }), 68);
    // The folder made above takes the place of a device: a path that exists is enough here, even
    // though it is no video device. The name is also taken in lower case.
    OutputTargets::setLoopbackDevice(drives.drive('C') + "/rec");
    EXPECT_EQ(OutputTargets::recording("vir").kind, OutputTarget::Kind::Camera);
    // The setting outlives this test, and the path in it belongs to the temporary drives, so it is
    // not left behind.
    OutputTargets::setLoopbackDevice("");
}

TEST(OutputTargets, TheEncoderGetsAnArgumentList)
{
    const QStringList push
        = OutputTargets::encoderArguments(OutputTargets::push("10.0.0.9"), { 1920, 1080 }, 25);
    // Joined only so that an option and its value can be looked for side by side; the arguments
    // themselves remain a list.
    const QString line = push.join(' ');
    // Raw video has no header, so format, size and rate must be given, and ffmpeg applies them to
    // the input that follows: they have to stand before -i. Sound comes in on descriptor 3 because
    // 0 carries the pictures, 1 the result and 2 the messages.
    EXPECT_TRUE(line.contains("-f rawvideo -pix_fmt bgr0 -video_size 1920x1080 -framerate 25 -i pipe:0"));
    EXPECT_TRUE(line.contains("-c:v libx264")) << line.toStdString();
    EXPECT_TRUE(line.contains("-f s16le -ar 48000 -ac 2 -i pipe:3")) << line.toStdString();
    EXPECT_TRUE(line.contains("-c:a aac"));
    // The program sends the stream on: the address is nowhere in the arguments.
    EXPECT_EQ(push.mid(push.size() - 3), QStringList({ "-f", "mpegts", "pipe:1" }));
    EXPECT_FALSE(line.contains("10.0.0.9"));
    const QStringList rtmp = OutputTargets::encoderArguments(
        OutputTargets::push("rtmp://10.0.0.9/live/SECRETKEY"), { 720, 576 }, 25);
    EXPECT_FALSE(rtmp.join(' ').contains("SECRETKEY"));
    // A pipe cannot be rewound to fill in the duration and file size in the FLV header, so the
    // muxer is told to leave them out.
    EXPECT_EQ(rtmp.mid(rtmp.size() - 5), QStringList({ "-f", "flv", "-flvflags", "no_duration_filesize", "pipe:1" }));
    const QStringList server = OutputTargets::encoderArguments(OutputTargets::server(), { 720, 576 }, 25);
    EXPECT_EQ(server.last(), "pipe:1");
}

TEST(OutputTargets, TheLogNamesAnRtmpTargetWithoutItsKey)
{
    // The host and the first part of the path stay readable if more follows, so app/sub/SECRETKEY
    // shows as app/... while a path of one part is hidden whole, since that part may be the key.
    const struct {
        const char* address;
        const char* shown;
    } cases[] = {
        { "rtmp://10.0.0.9/live/SECRETKEY", "rtmp://10.0.0.9/live/..." },
        { "rtmp://10.0.0.9:1936/app/sub/SECRETKEY", "rtmp://10.0.0.9:1936/app/..." },
        { "rtmp://10.0.0.9/SECRETKEY", "rtmp://10.0.0.9/..." },
        { "udp://10.0.0.9:5000", "udp://10.0.0.9:5000?pkt_size=1316" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(OutputTargets::shown(OutputTargets::push(c.address)), c.shown) << c.address;
}
