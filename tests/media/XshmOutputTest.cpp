// Frames in shared memory put straight into the output window by the X
// server, read back from the server; and the window's own painting wherever
// they cannot go that way. The X tests run under a virtual X server (the
// media_x11 run, PELLIOR_NEEDS_X11) and are skipped elsewhere.
#include "CadmerTestMedia.h"
#include "common/TempDrives.h"
#include "media/CadmerPlayer.h"
#include "media/CadmerView.h"
#include "media/MpvPlayer.h"
#include "media/OutputEncoder.h"
#include "media/OutputEncoders.h"
#include "media/SharedFrames.h"
#include "media/XshmOutput.h"
#include "support/WindowCheck.h"

#include <QDir>
#include <QGuiApplication>
#include <QPainter>
#include <QProcess>
#include <QScreen>
#include <QWindow>
#include <gtest/gtest.h>

namespace {
bool onX11() { return QGuiApplication::platformName() == QLatin1String("xcb"); }

#define NEEDS_X11()                                                                                                \
    if (!onX11()) {                                                                                                \
        if (qEnvironmentVariableIsSet("PELLIOR_NEEDS_X11")) FAIL() << "no X11 display (QT_QPA_PLATFORM=xcb)";     \
        GTEST_SKIP() << "needs an X11 display (QT_QPA_PLATFORM=xcb)";                                              \
    }

// Each pixel of its own colour, so that a frame put shifted or with its rows
// misread shows.
void fillPattern(QImage& frame)
{
    for (int y = 0; y < frame.height(); ++y)
        for (int x = 0; x < frame.width(); ++x)
            frame.setPixel(x, y, qRgb(x % 256, y % 256, (x * 7 + y * 3) % 256));
}

// A shared frame's rows are padded to 64 bytes, as the players render them.
QImage patternFrame(QSize size, bool shared)
{
    const qsizetype padded = (qsizetype(size.width()) * 4 + 63) / 64 * 64;
    QImage frame = shared ? SharedFrames::create(size, padded) : QImage(size, QImage::Format_RGB32);
    fillPattern(frame);
    return frame;
}

bool exposed(QWidget& window)
{
    return serveUntil([&] { return window.windowHandle() && window.windowHandle()->isExposed(); }, 5000);
}

// What the X server shows of `widget`, opaque.
QImage onServer(QWidget& widget)
{
    const QPoint at = widget.mapTo(widget.window(), QPoint());
    return widget.screen()
        ->grabWindow(widget.window()->winId(), at.x(), at.y(), widget.width(), widget.height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

QImage opaque(const QImage& frame) { return frame.convertToFormat(QImage::Format_RGB32).copy(); }

// The server shows `expected` over `widget`; the put goes on a connection
// of its own, so the server is given a while to get to it.
bool serverShows(QWidget& widget, const QImage& expected)
{
    const QImage wanted = opaque(expected);
    return serveUntil([&] { return onServer(widget) == wanted; }, 5000);
}

void saveScreenshot(const QImage& picture, const QString& name)
{
    picture.save(WindowCheck::screenshotFolder() + "/" + name + ".png");
}

// An output window with the view at an offset in it.
struct OutputWindow {
    QWidget window;
    CadmerView* view = new CadmerView(&window);
    int paintedCompositions = 0;

    explicit OutputWindow(QSize size)
    {
        window.resize(size + QSize(40, 30));
        view->move(10, 20);
        view->resize(size);
        window.show();
        EXPECT_TRUE(exposed(window));
    }
    // Shows `frame` as the output alone; the composition paints it too.
    void show(const QImage& frame)
    {
        view->showComposition([this, frame](QPainter& painter) {
            ++paintedCompositions;
            painter.drawImage(0, 0, frame);
        },
            {}, &frame);
    }
};

// The real player's view in a shown 320x240 window, as the output window has it.
struct OnAirWindow {
    QWidget window;
    CadmerPlayer player;

    OnAirWindow()
    {
        window.resize(320, 240);
        player.widget()->setParent(&window);
        player.widget()->resize(320, 240);
        window.show();
    }
};

QImage whiteLogo()
{
    QImage logo(40, 30, QImage::Format_ARGB32_Premultiplied);
    logo.fill(Qt::white);
    return logo;
}
}

TEST(XshmOutput, SharedFrameGoesIntoTheWindowAsItIsPastItsStore)
{
    NEEDS_X11();
    OutputWindow output(QSize(321, 203)); // rows of padded length
    const QImage frame = patternFrame(output.view->size(), true);
    const quint64 painted = output.view->paintedFrames();
    output.show(frame);
    EXPECT_EQ(output.paintedCompositions, 0) << "put, not painted";
    EXPECT_EQ(output.view->paintedFrames(), painted + 1);
    EXPECT_TRUE(serverShows(*output.view, frame));

    // A paint of the window (an expose) draws the composition as it stands.
    output.view->repaint();
    EXPECT_EQ(output.paintedCompositions, 1);
    EXPECT_TRUE(serverShows(*output.view, frame));
}

// The window's store never saw the frame put past it: an exposed window
// shows that frame still, not what the store held before.
TEST(XshmOutput, ExposedWindowShowsTheFramePutNotItsStore)
{
    NEEDS_X11();
    OutputWindow output(QSize(160, 120));
    const QImage frame = patternFrame(output.view->size(), true);
    output.show(frame);
    ASSERT_TRUE(serverShows(*output.view, frame));
    QWidget over;
    over.setWindowFlag(Qt::FramelessWindowHint);
    over.setAutoFillBackground(true);
    over.setPalette(QPalette(Qt::red));
    over.setGeometry(QRect(output.view->mapToGlobal(QPoint()), output.view->size()));
    over.show();
    ASSERT_TRUE(exposed(over));
    QImage red(output.view->size(), QImage::Format_RGB32);
    red.fill(Qt::red);
    ASSERT_TRUE(serverShows(*output.view, red)) << "the window over it is shown";
    over.hide();
    EXPECT_TRUE(serverShows(*output.view, frame));
}

// Whatever keeps a frame from going straight to the window, the window's own
// painting shows it, and what lies over the view stays.
TEST(XshmOutput, WindowPaintsWhatCannotBePut)
{
    NEEDS_X11();
    const QSize size(160, 120);
    struct Case {
        const char* name;
        bool shared;
        QSize frameSize;
        bool coverPart;
    };
    const Case cases[] = {
        { "a frame in ordinary memory", false, size, false },
        { "a frame of another size", true, QSize(80, 60), false },
        { "a widget over part of the view", true, size, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OutputWindow output(size);
        QWidget* over = nullptr;
        if (c.coverPart) {
            over = new QWidget(&output.window);
            over->setAutoFillBackground(true);
            over->setPalette(QPalette(Qt::red));
            over->setGeometry(30, 40, 20, 10);
            over->show();
        }
        QImage frame = patternFrame(c.frameSize, c.shared);
        output.show(frame);
        EXPECT_EQ(output.paintedCompositions, 1);
        QImage expected(size, QImage::Format_RGB32);
        expected.fill(Qt::black);
        QPainter(&expected).drawImage(0, 0, frame);
        if (over) QPainter(&expected).fillRect(over->geometry().translated(-output.view->pos()), Qt::red);
        EXPECT_TRUE(serverShows(*output.view, expected));
    }
}

// The server holds a few frames at most: the renderer's buffers come free.
TEST(XshmOutput, FramesInTheServersHandsAreHeldUntilItHasReadThem)
{
    NEEDS_X11();
    OutputWindow output(QSize(64, 48));
    const auto out = XshmOutput::open();
    ASSERT_TRUE(out);
    std::vector<QImage> frames;
    for (int i = 0; i < 6; ++i) {
        frames.push_back(patternFrame(output.view->size(), true));
        ASSERT_TRUE(out->put(*output.view, frames.back()));
        EXPECT_FALSE(frames.back().isDetached()) << "held while the server may read it";
        EXPECT_LE(out->framesInFlight(), 2u);
    }
    EXPECT_TRUE(frames.front().isDetached());
}

// On air under X the main video renders into shared memory and its frame
// reaches the window without a copy, as mpv rendered it.
TEST(XshmOutput, OutputWindowShowsThePlayersFrameByteForByte)
{
    NEEDS_X11();
    CadmerTestMedia& media = CadmerTestMedia::instance();
    OnAirWindow onAir;
    ASSERT_TRUE(exposed(onAir.window));
    CadmerPlayer& player = onAir.player;
    player.Open(media.clip(1, QStringLiteral("320x240")), 0, 0, 0);
    ASSERT_TRUE(player.waitForMainFrame(10000));
    ASSERT_TRUE(serveUntil([&] { return player.paintedFrames() > 0 && player.composedFrames() > 0; }));
    const QImage& shown = player.mainVideoPlayer()->frame();
    EXPECT_TRUE(SharedFrames::find(shown.constBits()).has_value());
    EXPECT_TRUE(serverShows(*player.widget(), shown));
    saveScreenshot(onServer(onAir.window), QStringLiteral("output-window-shared-frame"));
    player.Close();
}

// With the channel's logo over it the output is still the player's own
// frame, the logo laid into it; the logo moved on over the same still frame
// leaves the picture under it as the player rendered it.
TEST(XshmOutput, LogoLaidIntoThePlayersFrameMovesOffItCleanly)
{
    NEEDS_X11();
    CadmerTestMedia& media = CadmerTestMedia::instance();
    const QString clip = media.clip(1, QStringLiteral("320x240"));
    OnAirWindow onAir;
    ASSERT_TRUE(exposed(onAir.window));
    CadmerPlayer& player = onAir.player;
    const auto opened = [&] {
        player.Open(clip, 0, 0, 0);
        const quint64 composed = player.composedFrames();
        return player.waitForMainFrame(10000)
            && serveUntil([&] { return player.paintedFrames() > 0 && player.composedFrames() > composed; });
    };
    ASSERT_TRUE(opened());
    const QImage rendered = player.mainVideoPlayer()->frame().copy();

    const QImage logo = whiteLogo();
    const auto withLogoAt = [&](QPoint at) {
        QImage frame = opaque(rendered);
        QPainter(&frame).drawImage(at, logo);
        return frame;
    };
    player.SetPictureLayer(41, logo, 20, 10, -1, 255, 0, 0);
    ASSERT_TRUE(opened());
    const QImage& shown = player.mainVideoPlayer()->frame();
    EXPECT_EQ(player.frame().constBits(), shown.constBits()) << "composed into the player's frame";
    EXPECT_TRUE(SharedFrames::find(shown.constBits()).has_value());
    EXPECT_EQ(opaque(shown), withLogoAt({ 20, 10 }));
    EXPECT_TRUE(serverShows(*player.widget(), withLogoAt({ 20, 10 })));

    const quint64 composed = player.composedFrames();
    player.SetPictureLayer(41, logo, 200, 150, -1, 255, 0, 0);
    ASSERT_TRUE(serveUntil([&] { return player.composedFrames() > composed; }));
    EXPECT_TRUE(serverShows(*player.widget(), withLogoAt({ 200, 150 })));
    saveScreenshot(onServer(onAir.window), QStringLiteral("output-window-logo-laid-into-frame"));
    player.Close();
}

// The recording of an output with the logo laid into the player's frame
// takes that frame, the logo in it.
TEST(XshmOutput, RecordingTakesTheFrameTheLogoWasLaidInto)
{
    NEEDS_X11();
    TempDrives drives;
    QDir(drives.drive('C')).mkpath("rec");
    OnAirWindow onAir;
    ASSERT_TRUE(exposed(onAir.window));
    CadmerPlayer& player = onAir.player;
    player.SetPictureLayer(41, whiteLogo(), 200, 150, -1, 255, 0, 0);
    const QString clip = CadmerTestMedia::instance().clip(10, QStringLiteral("320x240"));
    MpvPlayer::setGlobalOptions({ { "ao", "null" } }); // in real time
    player.Open(clip, 0, 0, 0);
    ASSERT_TRUE(player.waitForMainFrame(10000));
    player.StartRecording("C:\\rec\\air.ts", "", "");
    OutputEncoder& recording = *player.outputEncoders()->recording();
    player.Play();
    // Each new frame of the playing clip is composed once, into the player's frame.
    ASSERT_TRUE(serveUntil([&] { return recording.framesFed() >= 10; }, 20000));
    EXPECT_TRUE(SharedFrames::find(player.frame().constBits()).has_value()) << "laid into the player's frame";
    ASSERT_TRUE(recording.finish(30000));
    player.Close();
    CadmerTestMedia::instance().useTestOptions();

    QProcess ffmpeg;
    ffmpeg.start("ffmpeg", { "-v", "error", "-i", drives.drive('C') + "/rec/air.ts", "-frames:v", "1", "-f",
                               "rawvideo", "-pix_fmt", "rgb24", "-" });
    ASSERT_TRUE(ffmpeg.waitForFinished(30000));
    const QByteArray rgb = ffmpeg.readAllStandardOutput();
    ASSERT_EQ(rgb.size(), 320 * 240 * 3);
    const auto at = [&](int x, int y) { return QByteArray(rgb.constData() + (y * 320 + x) * 3, 3); };
    for (const QPoint& inLogo : { QPoint(210, 160), QPoint(230, 170) })
        for (char channel : at(inLogo.x(), inLogo.y()))
            EXPECT_GE(uchar(channel), 235) << inLogo.x() << "," << inLogo.y();
}

// Without an X server every frame is painted by the window itself.
TEST(XshmOutput, NoneWithoutAnXServerAndTheWindowPaintsTheFrame)
{
    if (onX11()) GTEST_SKIP() << "for a platform other than X11";
    EXPECT_FALSE(XshmOutput::open());
    EXPECT_FALSE(CadmerView::mayPutSharedFrames());
    CadmerView view;
    view.resize(32, 24);
    view.show();
    const QImage frame = patternFrame(view.size(), true);
    view.showComposition([&](QPainter& painter) { painter.drawImage(0, 0, frame); }, {}, &frame);
    EXPECT_EQ(view.grab().toImage().convertToFormat(QImage::Format_RGB32), opaque(frame));
}
