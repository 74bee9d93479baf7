/*
 * Builds small SWF movies byte by byte, writes them to a temporary folder and checks what a
 * FlashMovie reads, plays and draws from them. makeSwf yields the plain, zlib or LZMA form, the
 * fixture's write turns bytes into a path for setMovie, and a CommandLog records the "end"
 * commands. Connecting that log also matters to the timing tests, because the movie's timer runs
 * only while someone listens. Playback is mostly stepped by advanceFrame or by raising the timer's
 * signal, so little real time passes. Drawing is checked by searching for pixels unlike the
 * background.
 */
#include "render/FlashMovie.h"

#include "render/FlashText.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <gtest/gtest.h>
#include <lzma.h>
#include <zlib.h>

namespace {

// A movie header as a Flash authoring tool writes it: signature, version,
// length, the stage RECT in twips, frame rate 8.8 and frame count, then an
// optional background colour tag, `shown` ShowFrame tags and the end tag.
QByteArray makeSwf(const char* signature, int widthTwips, int heightTwips, quint16 rate88, quint16 frames,
    QColor background = {}, int shown = 0)
{
    // The RECT is five bits giving the field width, then xmin, xmax, ymin and ymax in that many
    // bits each, highest bit first. With 16-bit fields that makes 5 + 64 = 69 bits.
    QByteArray rect;
    const int nbits = 16;
    quint64 bits = 0;
    int count = 0;
    auto put = [&](quint32 value, int width) {
        for (int i = width - 1; i >= 0; --i) {
            bits = (bits << 1) | ((value >> i) & 1);
            if (++count == 8) {
                rect += static_cast<char>(bits & 0xff);
                bits = 0;
                count = 0;
            }
        }
    };
    put(nbits, 5);
    for (int v : { 0, widthTwips, 0, heightTwips })
        put(static_cast<quint32>(v), nbits);
    // What follows the RECT starts on a byte boundary: 69 bits leave 5 in the last byte, so 3 zero
    // bits complete it. Without them those 5 bits would never reach rect.
    if (count) put(0, 8 - count);

    QByteArray body = rect;
    // The fraction byte comes first: 0x0C80 is stored as 80 0C and means 12 + 128/256 = 12.5
    // frames a second.
    body += static_cast<char>(rate88 & 0xff);
    body += static_cast<char>(rate88 >> 8);
    body += static_cast<char>(frames & 0xff);
    body += static_cast<char>(frames >> 8);
    if (background.isValid()) {
        // A short tag header holds the type above the low six bits and the data length within
        // them, here type 9 with three bytes of colour.
        const quint16 tag = (9 << 6) | 3;
        body += static_cast<char>(tag & 0xff);
        body += static_cast<char>(tag >> 8);
        body += static_cast<char>(background.red());
        body += static_cast<char>(background.green());
        body += static_cast<char>(background.blue());
    }
    // ShowFrame is type 1 with no data, 0x0040 stored low byte first. The explicit size keeps the
    // zero byte, which a plain C string would drop.
    for (int frame = 0; frame < shown; ++frame)
        body += QByteArray("\x40\x00", 2);
    body += QByteArray(2, '\0');

    QByteArray head(signature, 3);
    head += char(8);
    // The length counts the unpacked movie with its 8-byte head, in the packed forms too, since
    // only what follows the head is compressed.
    const quint32 length = 8 + body.size();
    for (int i = 0; i < 4; ++i)
        head += static_cast<char>((length >> (8 * i)) & 0xff);
    if (QByteArray(signature) == "CWS") {
        // compress2 takes the buffer's capacity in size and leaves the packed length there, hence
        // the truncate afterwards.
        uLongf size = compressBound(body.size());
        QByteArray packed(size, Qt::Uninitialized);
        compress2(reinterpret_cast<Bytef*>(packed.data()), &size,
            reinterpret_cast<const Bytef*>(body.constData()), body.size(), 9);
        packed.truncate(size);
        return head + packed;
    }
    if (QByteArray(signature) == "ZWS") {
        // An .lzma stream is properties, an 8-byte size and the data; the
        // movie keeps the packed data's length in place of the size.
        lzma_options_lzma options;
        lzma_lzma_preset(&options, 6);
        lzma_stream ls = LZMA_STREAM_INIT;
        EXPECT_EQ(lzma_alone_encoder(&ls, &options), LZMA_OK);
        // The 1024 spare bytes leave room for the stream's header and for data that packing does
        // not shrink, as a body of a few bytes.
        QByteArray packed(body.size() + 1024, Qt::Uninitialized);
        ls.next_in = reinterpret_cast<const uint8_t*>(body.constData());
        ls.avail_in = size_t(body.size());
        ls.next_out = reinterpret_cast<uint8_t*>(packed.data());
        ls.avail_out = size_t(packed.size());
        // With LZMA_FINISH the encoder returns LZMA_OK while it has more to do and another code
        // once it ends, which stops the loop. What remains of avail_out then tells how much of the
        // buffer went unused.
        while (lzma_code(&ls, LZMA_FINISH) == LZMA_OK) { }
        packed.truncate(packed.size() - qsizetype(ls.avail_out));
        lzma_end(&ls);
        // The encoder's 13-byte header is 5 bytes of properties and 8 of size. Only the properties
        // are kept, so the packed data starts at byte 17 of the movie: 8 of head, 4 of packed
        // length, 5 of properties.
        constexpr int propertyBytes = 5;
        const QByteArray data = packed.mid(propertyBytes + 8);
        for (int i = 0; i < 4; ++i)
            head += static_cast<char>((quint32(data.size()) >> (8 * i)) & 0xff);
        return head + packed.left(propertyBytes) + data;
    }
    return head + body;
}

// GoogleTest constructs the fixture anew for each test, so a file written by one test is not there
// for the next.
class FlashMovieTest : public ::testing::Test {
protected:
    QTemporaryDir dir;

    QString write(const QString& name, const QByteArray& bytes)
    {
        // The file closes when it goes out of scope on return, which flushes the bytes before the
        // caller hands the path to a movie.
        const QString path = dir.filePath(name);
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
        return path;
    }
};

// The commands a movie sends, in order.
struct CommandLog {
    QStringList commands;
    explicit CommandLog(FlashMovie& movie)
    {
        // The lambda keeps a pointer to this log and the connection has no context object, so the
        // log must stay where it is for as long as the movie may send commands.
        QObject::connect(&movie, &FlashMovie::FSCommand,
            [this](const QString& command, const QString&) { commands += command; });
    }
    qsizetype count() const { return commands.size(); }
};

bool differsInside(const QImage& image, const QRect& box, QRgb background)
{
    // bottom() and right() of a QRect are its last row and column, hence <=. The box must lie
    // within the image, and the comparison includes alpha.
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x)
            if (image.pixel(x, y) != background) return true;
    return false;
}

} // namespace

TEST_F(FlashMovieTest, ReadsSizeRateAndFramesFromPlainZlibAndLzmaHeaders)
{
    struct Case {
        const char* name;
        QByteArray bytes;
        bool readable;
        double width, height, rate;
        int frames;
    };
    // Sizes are in twips, 20 to a pixel: 8000 x 6000 is a stage of 400 x 300.
    const QByteArray plain = makeSwf("FWS", 8000, 6000, 0x1900, 50);
    // The unreadable cases stop at different depths: 12 bytes end inside the 9-byte RECT, 20 bytes
    // leave three of LZMA data, and "lzma-raw" puts the packed signature on an unpacked body. They
    // are expected to report one frame and zero for size and rate.
    const QList<Case> cases = {
        { "plain.swf", plain, true, 400, 300, 25, 50 },
        { "packed.swf", makeSwf("CWS", 12900, 900, 0x0C80, 300), true, 645, 45, 12.5, 300 },
        { "truncated.swf", plain.left(12), false, 0, 0, 0, 1 },
        { "lzma.swf", makeSwf("ZWS", 25600, 14400, 0x1E00, 120), true, 1280, 720, 30, 120 },
        { "lzma-cut.swf", makeSwf("ZWS", 25600, 14400, 0x1E00, 120).left(20), false, 0, 0, 0, 1 },
        { "lzma-raw.swf", "ZWS" + plain.mid(3), false, 0, 0, 0, 1 },
        { "text.swf", "not a movie at all", false, 0, 0, 0, 1 },
        { "broken.swf", "CWS\x08\x10\0\0\0garbage", false, 0, 0, 0, 1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FlashMovie movie;
        CommandLog heard(movie); // the frame clock runs for a movie someone listens to
        movie.setMovie(write(c.name, c.bytes));
        EXPECT_DOUBLE_EQ(movie.MovieWidth(), c.width);
        EXPECT_DOUBLE_EQ(movie.MovieHeight(), c.height);
        EXPECT_DOUBLE_EQ(movie.TGetPropertyNum("/", 8), c.width);
        EXPECT_DOUBLE_EQ(movie.TGetPropertyNum("/", 9), c.height);
        EXPECT_DOUBLE_EQ(movie.FrameRate(), c.rate);
        EXPECT_EQ(movie.TotalFrames(), c.frames);
        EXPECT_EQ(movie.findChild<QTimer*>()->isActive(), c.readable);
    }
    FlashMovie missing;
    missing.setMovie(dir.filePath("nothing.swf"));
    EXPECT_EQ(missing.TotalFrames(), 1);
    EXPECT_EQ(missing.MovieWidth(), 0);
}

// Each frame of a movie is shown by a tag of its own, so a header claiming
// more frames than the movie's bytes can hold lies, packed or not; a packed
// movie whose body goes on past what is unpacked to read the header fits.
TEST(FlashMovieInfo, AHeaderClaimingMoreFramesThanTheTagsCanHoldDoesNotFit)
{
    struct Case {
        const char* name;
        QByteArray bytes;
        bool fits;
    };
    // The last makeSwf argument is the number of ShowFrame tags really written. A claim of 300
    // frames needs 600 bytes of them, and the first case holds 200. The two cases of 65535 tags
    // carry about 128 KB of body, more than reading the header unpacks.
    const QList<Case> cases = {
        { "plain", makeSwf("FWS", 2000, 2000, 0x1900, 300, {}, 100), false },
        { "zlib", makeSwf("CWS", 2000, 2000, 0xFF00, 65535, {}, 28), false },
        { "lzma", makeSwf("ZWS", 2000, 2000, 0xFF00, 65535, {}, 28), false },
        { "plain whole", makeSwf("FWS", 2000, 2000, 0x1900, 300, {}, 300), true },
        { "zlib whole", makeSwf("CWS", 2000, 2000, 0x1900, 300, {}, 300), true },
        { "zlib past what is read", makeSwf("CWS", 2000, 2000, 0x1900, 65535, {}, 65535), true },
        { "lzma past what is read", makeSwf("ZWS", 2000, 2000, 0x1900, 65535, {}, 65535), true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const FlashMovieInfo info = FlashMovieInfo::fromBytes(c.bytes);
        // A false frame count does not make the header unreadable; only framesFit tells the two
        // apart.
        ASSERT_TRUE(info.readable);
        EXPECT_EQ(info.framesFit(), c.fits);
    }
}

TEST_F(FlashMovieTest, FrameClockRunsAtTheMovieRateAndEndsEachPass)
{
    FlashMovie movie;
    CommandLog commands(movie);
    movie.setMovie(write("five.swf", makeSwf("CWS", 2000, 2000, 0x1900, 5, QColor(10, 20, 30))));
    // 25 frames a second; the clock wakes only at the last frame of the pass.
    EXPECT_EQ(movie.FrameRate(), 25);
    // From frame 1 to frame 5 there are four steps of 1000 / 25 = 40 ms.
    EXPECT_EQ(movie.findChild<QTimer*>()->interval(), 4 * 40);
    EXPECT_EQ(movie.BGColor(), QColor(10, 20, 30));
    EXPECT_TRUE(movie.Playing());
    EXPECT_EQ(movie.FrameNum(), 1);

    for (int i = 0; i < 3; ++i)
        movie.advanceFrame();
    EXPECT_EQ(movie.CurrentFrame(), 4);
    EXPECT_EQ(commands.count(), 0);
    movie.advanceFrame();
    EXPECT_EQ(movie.FrameNum(), 5);
    ASSERT_EQ(commands.count(), 1);
    EXPECT_EQ(commands.commands[0], "end");
    EXPECT_EQ(movie.findChild<QTimer*>()->interval(), 40);
    movie.advanceFrame(); // loops, as Flash does
    EXPECT_EQ(movie.FrameNum(), 1);

    // StopPlay keeps the frame it stopped on, while Stop further down goes back to frame 1.
    movie.GotoFrame(3);
    movie.StopPlay();
    movie.advanceFrame();
    EXPECT_EQ(movie.FrameNum(), 3);
    EXPECT_FALSE(movie.findChild<QTimer*>()->isActive());
    movie.GotoFrame(151); // beyond the movie: ignored
    EXPECT_EQ(movie.FrameNum(), 3);
    movie.Stop();
    EXPECT_EQ(movie.FrameNum(), 1);

    movie.setLoop(false);
    movie.setPlaying(true);
    // Four steps reach frame 5 and raise the second "end"; the remaining two must neither wrap to
    // frame 1 nor raise a third.
    for (int i = 0; i < 6; ++i)
        movie.advanceFrame();
    EXPECT_EQ(movie.FrameNum(), 5);
    EXPECT_FALSE(movie.Playing());
    EXPECT_EQ(commands.count(), 2);
}

// A movie at rest on air costs one wakeup a pass: the clock is due at the
// pass's last frame, which raises "end", and one frame later for the next pass.
TEST_F(FlashMovieTest, TheClockWakesOnlyWhereSomethingHappens)
{
    FlashMovie movie;
    CommandLog commands(movie);
    movie.setMovie(write("five.swf", makeSwf("CWS", 2000, 2000, 0x1900, 5, QColor(10, 20, 30))));
    QTimer* clock = movie.findChild<QTimer*>();
    // Raises the timer's own signal by name through the meta-object, so the connected code runs at
    // once, as if the interval had passed.
    const auto due = [&] { QMetaObject::invokeMethod(clock, "timeout"); };
    due();
    EXPECT_EQ(movie.FrameNum(), 5);
    EXPECT_EQ(commands.count(), 1);
    EXPECT_EQ(clock->interval(), 40);
    due();
    EXPECT_EQ(movie.FrameNum(), 1);
    EXPECT_EQ(clock->interval(), 4 * 40);
    movie.GotoFrame(3);
    // The wait is worked out again from the new position: two frames remain from 3 to 5.
    EXPECT_EQ(clock->interval(), 2 * 40);
    due();
    EXPECT_EQ(movie.FrameNum(), 5);
    EXPECT_EQ(commands.count(), 2);
    movie.setLoop(false);
    due();
    EXPECT_FALSE(movie.Playing());
    EXPECT_FALSE(clock->isActive());
    EXPECT_EQ(movie.FrameNum(), 5);
}

TEST_F(FlashMovieTest, AStillOrUnreadableMovieNeverEnds)
{
    FlashMovie movie;
    CommandLog commands(movie);
    // With a single frame the first is also the last, yet advancing must not count as the end of a
    // pass.
    movie.setMovie(write("still.swf", makeSwf("FWS", 2000, 2000, 0x0C00, 1)));
    movie.advanceFrame();
    movie.setMovie(dir.filePath("missing.swf"));
    movie.advanceFrame();
    EXPECT_EQ(commands.count(), 0);
    EXPECT_EQ(movie.FrameNum(), 1);
}

TEST_F(FlashMovieTest, DrawsTextVariablesInTheMovieBox)
{
    FlashMovie movie;
    movie.resize(400, 100);
    movie.setMovie(write("bar.swf", makeSwf("FWS", 4000, 2000, 0x1900, 10))); // 200 x 100 stage, centred
    movie.setBackgroundColor(0);
    // The 200 x 100 stage already fills the height of the 400 x 100 widget, so it keeps its scale
    // and leaves (400 - 200) / 2 = 100 columns free on either side.
    const QRect box(100, 0, 200, 100);
    EXPECT_FALSE(differsInside(movie.renderImage(), QRect(0, 0, 400, 100), qRgb(0, 0, 0)));

    // Names are set and read in different case on purpose: variables are found whatever their
    // case.
    movie.SetVariable("txtLine1", "CRICKET");
    movie.SetVariable("TXTLINE2", "SCORE");
    EXPECT_EQ(movie.GetVariable("txtline1"), "CRICKET");
    EXPECT_EQ(movie.GetVariable("txtLine2"), "SCORE");
    EXPECT_EQ(movie.GetVariable("unset"), "");
    const QImage image = movie.renderImage();
    EXPECT_TRUE(differsInside(image, box.adjusted(0, 0, 0, -50), qRgb(0, 0, 0))); // first row
    EXPECT_TRUE(differsInside(image, box.adjusted(0, 50, 0, 0), qRgb(0, 0, 0))); // second row
    EXPECT_FALSE(differsInside(image, QRect(0, 0, 100, 100), qRgb(0, 0, 0))); // letterbox stays plain

    // In this mode the background must have zero alpha, even in the letterbox, while the text
    // still leaves pixels with some alpha.
    movie.setWMode("transparent");
    const QImage clear = movie.renderImage();
    EXPECT_EQ(qAlpha(clear.pixel(2, 2)), 0);
    bool drawn = false;
    for (int y = 0; y < 100 && !drawn; ++y)
        for (int x = 100; x < 300 && !drawn; ++x)
            drawn = qAlpha(clear.pixel(x, y)) > 0;
    EXPECT_TRUE(drawn);
}

TEST_F(FlashMovieTest, CaptionHtmlIsParsedWithItsBackslashClosingTags)
{
    // The backslash tags must close their elements without showing as text or adding empty runs,
    // so one line with one run remains.
    const auto lines = FlashText::parse(
        "<HTML><p align='center'><FONT FACE='Arial' SIZE='37.5'>A &amp; B<\\FONT><\\HTML>");
    ASSERT_EQ(lines.size(), 1);
    EXPECT_EQ(lines[0].align, Qt::AlignHCenter);
    ASSERT_EQ(lines[0].runs.size(), 1);
    EXPECT_EQ(lines[0].runs[0].text, "A & B");
    EXPECT_EQ(lines[0].runs[0].face, "Arial");
    EXPECT_DOUBLE_EQ(lines[0].runs[0].size, 37.5);

    // The text between the two elements is a run of its own, giving three on the first line. The
    // "<" before a space opens no tag and stays as text.
    const auto styled
        = FlashText::parse("<b>Bold</b> and <font color=\"#ff0000\"><i>red</i></font><br>a < b");
    ASSERT_EQ(styled.size(), 2);
    ASSERT_EQ(styled[0].runs.size(), 3);
    EXPECT_TRUE(styled[0].runs[0].bold);
    EXPECT_FALSE(styled[0].runs[1].bold);
    EXPECT_EQ(styled[0].runs[2].color, QColor(255, 0, 0));
    EXPECT_TRUE(styled[0].runs[2].italic);
    EXPECT_EQ(styled[1].runs[0].text, "a < b");
}

TEST_F(FlashMovieTest, CaptionTemplateShowsItsNameInColourAndEndsAfterItsRunningTime)
{
    FlashMovie caption;
    caption.resize(265, 66);
    caption.loadTemplate(FlashTemplate::Caption);
    EXPECT_EQ(caption.Movie(), "captions.swf");
    EXPECT_EQ(caption.MovieWidth(), 265);
    caption.SetVariable("txtname", "<HTML><FONT SIZE='45' COLOR='#FFFF00'>RAVI<\\FONT><\\HTML>");
    const QImage image = caption.renderImage();
    bool yellow = false;
    for (int y = 0; y < image.height() && !yellow; ++y)
        for (int x = 0; x < image.width() && !yellow; ++x) {
            const QColor c = image.pixelColor(x, y);
            // The limits leave room for smoothed glyph edges; one pixel near full yellow is
            // enough, wherever the text is placed.
            yellow = c.red() > 200 && c.green() > 200 && c.blue() < 60;
        }
    EXPECT_TRUE(yellow);

    CommandLog commands(caption);
    caption.GotoFrame(1);
    caption.Play();
    const int frames = caption.TotalFrames();
    EXPECT_EQ(frames, 150); // six seconds at 25 frames a second
    // From frame 1, 148 steps lead to frame 149, one short of the end; the next step reaches 150
    // and raises "end".
    for (int i = 0; i < frames - 2; ++i)
        caption.advanceFrame();
    EXPECT_EQ(commands.count(), 0);
    caption.advanceFrame();
    EXPECT_EQ(commands.count(), 1);
}

// A movie whose "end" nobody hears wakes nothing: its passes go on by the time.
TEST_F(FlashMovieTest, AMovieNobodyHearsRunsNoClock)
{
    FlashMovie movie;
    movie.setMovie(write("five.swf", makeSwf("CWS", 2000, 2000, 0x1900, 5, QColor(10, 20, 30))));
    QTimer* clock = movie.findChild<QTimer*>();
    EXPECT_FALSE(clock->isActive());
    EXPECT_TRUE(movie.Playing());
    movie.setLoop(false);
    movie.GotoFrame(4);
    QElapsedTimer waited;
    waited.start();
    // Sleeping without an event loop lets no timer fire, so the position read afterwards can only
    // come from the time elapsed.
    while (waited.elapsed() < 100)
        QThread::msleep(10);
    // Two frames of 40 ms have passed: the pass has ended, as its clock would have ended it.
    EXPECT_EQ(movie.FrameNum(), 5);
    EXPECT_FALSE(movie.Playing());
    // Stopped stays stopped, whatever the loop is set to afterwards.
    movie.setLoop(true);
    // Turning the loop on and off again must not revive the finished pass, and neither must moving
    // to another frame.
    movie.setLoop(false);
    EXPECT_FALSE(movie.Playing());
    movie.GotoFrame(2);
    EXPECT_FALSE(movie.Playing());

    // Someone listens: the clock takes over where the time left the movie.
    movie.setLoop(true);
    movie.Play();
    EXPECT_FALSE(clock->isActive());
    // Connecting the log is what starts the clock; Play alone left it idle.
    CommandLog commands(movie);
    EXPECT_TRUE(clock->isActive());
    QMetaObject::invokeMethod(clock, "timeout");
    EXPECT_EQ(movie.FrameNum(), 5);
    // One command only: the pass that ended before anyone listened is not reported late.
    EXPECT_EQ(commands.count(), 1);
}
