#include "LoudClips.h"
#include "support/OutsideMeter.h"
#include "common/TempDrives.h"
#include "core/AppGlobals.h"
#include "core/Settings.h"
#include "engine/Links.h"
#include "engine/LoudnessLink.h"
#include "loudness/LoudnessDayLog.h"
#include "loudness/LoudnessMeasurer.h"
#include "loudness/LoudnessOnAir.h"
#include "loudness/LoudnessRegistration.h"
#include "loudness/OutputLoudnessMeter.h"
#include "media/CadmerPlayer.h"
#include "media/MpvPlayer.h"
#include "media/OutputEncoder.h"
#include "media/OutputEncoders.h"
#include "media/OutputStreamServer.h"
#include "platform/FileWriteQueue.h"
#include "platform/WinPath.h"
#include "playlist/OperatorPanels.h"
#include "support/PrivateSoundServer.h"
#include "support/RecordedAir.h"
#include "support/MediaClip.h"
#include "support/TonedAir.h"
#include "support/TonedClip.h"
#include "support/ServeUntil.h"
#include "support/StreamCatch.h"

#include <QDir>
#include <QElapsedTimer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QUdpSocket>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

constexpr double EntrySeconds = 4;
// Each entry is read over its steady middle, clear of the changes.
constexpr double ReadFrom = 0.6;
constexpr double ReadLength = 2.8;

struct Clip {
    double lufs;
    LoudClips::Sound sound;
    QString file = {};
};

// What went out, as the recording and both streams carry it, and the
// output meter's momentary readings in the middle of each entry.
struct Aired {
    QString recording, pushed, pulled;
    double soundStart = 0; // seconds into the files where the first entry's sound starts
    QList<QList<double>> meter;
};

// Plays the clips back to back on the output's player (real time, into the
// output sink) with a recording, a push and a served stream, each entry
// told to the loudness room through its link as the queue tells it.
Aired playOnAir(
    const QList<Clip>& clips, const QString& folder, const QString& received, double entrySeconds = EntrySeconds)
{
    Aired aired;
    aired.recording = folder + "/rec/air.ts";
    aired.pushed = received + "/pushed.ts";
    aired.pulled = received + "/pulled.ts";
    LoudnessOnAir& room = LoudnessOnAir::instance();
    CadmerPlayer player(nullptr, true);
    player.widget()->resize(160, 120);
    qsizetype next = 1;
    QElapsedTimer sinceStart;
    QObject::connect(&player, &Cadmer::MediaEnded, [&] {
        if (next >= clips.size()) return;
        player.Open(clips[next].file, 0, 0, 0);
        player.Play();
        Links::call(&LoudnessLink::entryOnAir, clips[next].file, QFileInfo(clips[next].file).fileName());
        if (++next < clips.size()) player.Cue(clips[next].file, 0, 0);
    });
    player.Open(clips[0].file, 0, 0, 0);
    if (!player.waitForMainFrame(5000)) return {};
    QUdpSocket receiver;
    receiver.bind(QHostAddress::LocalHost, 0);
    QElapsedTimer recorded;
    recorded.start();
    player.StartRecording("C:\\rec\\air.ts", "", "");
    player.StartStreamPush(
        "udp://127.0.0.1:" + QString::number(receiver.localPort()), "", "", "C:\\Pellior3\\profile.prx");
    player.StartStreamServer(0, "C:\\Pellior3\\profile.prx");
    OutputEncoders& outputs = *player.outputEncoders();
    QTcpSocket client;
    client.connectToHost(QHostAddress::LocalHost, outputs.streamServer()->port());
    client.waitForConnected(5000);
    client.write("GET / HTTP/1.1\r\n\r\n");
    StreamCatch caught;
    const auto collect = [&] { caught.take(receiver, client); };
    const QByteArray& pushed = caught.pushed;
    const QByteArray& pulled = caught.pulled;
    // Each capture connects to the sound server on a thread of its own.
    serveUntil([] { return false; }, 300);
    aired.soundStart = double(recorded.elapsed()) / 1000;
    player.Play();
    Links::call(&LoudnessLink::entryOnAir, clips[0].file, QFileInfo(clips[0].file).fileName());
    sinceStart.start();
    if (clips.size() > 1) player.Cue(clips[1].file, 0, 0);
    aired.meter.resize(clips.size());
    QElapsedTimer lastLook;
    lastLook.start();
    serveUntil(
        [&] {
            collect();
            const double at = double(sinceStart.elapsed()) / 1000;
            const auto entry = qsizetype(at / entrySeconds);
            const double into = at - double(entry) * entrySeconds;
            if (lastLook.elapsed() >= 100 && entry < clips.size() && into > ReadFrom + 0.4
                && into < ReadFrom + ReadLength) {
                lastLook.restart();
                aired.meter[entry] << room.meter().reading().momentary;
            }
            return at >= double(clips.size()) * entrySeconds + 0.3;
        },
        60000);
    room.closeEntry();
    for (OutputEncoder* encoder : { outputs.recording(), outputs.pushing(), outputs.serving() })
        encoder->finish(30000);
    serveUntil(
        [&] {
            collect();
            return client.state() != QAbstractSocket::ConnectedState;
        },
        3000);
    TempDrives::writeFile(aired.pushed, pushed);
    TempDrives::writeFile(aired.pulled, pulled.mid(pulled.indexOf("\r\n\r\n") + 4));
    return aired;
}

class LoudnessOnAirTest : public testing::Test {
protected:
    LoudnessOnAirTest()
    {
        QDir(drives.drive('C')).mkpath("rec");
        QDir(drives.drive('C')).mkpath("Pellior3/PlayLogs");
        App.DataFolder = "C:\\Pellior3";
        Settings.loudness = {};
        registerLoudnessAtStartUp();
        MpvPlayer::setGlobalOptions({}); // real time, on the output sink
    }
    ~LoudnessOnAirTest() override
    {
        LoudnessOnAir::instance().measurer()->flush();
        MpvPlayer::setOnAirSoundFilters({});
        MpvPlayer::setGlobalOptions({ { "ao", "null" }, { "untimed", "yes" }, { "ao-null-untimed", "yes" } });
        OperatorPanels::clear();
        Links::resetAll();
        App.DataFolder.clear();
    }

    // The clips (made here unless given), measured ahead as the queue's entries are.
    QList<Clip> measured(QList<Clip> clips)
    {
        for (Clip& clip : clips)
            if (clip.file.isEmpty()) clip.file = LoudClips::make(media.path(), clip.lufs, clip.sound, EntrySeconds);
        LoudnessMeasurer* measurer = LoudnessOnAir::instance().measurer();
        for (const Clip& clip : clips) measurer->request(clip.file, 0, 0, true);
        EXPECT_TRUE(serveUntil([&] { return measurer->idle(); }, 60000));
        return clips;
    }

    // Each entry's integrated loudness in each of the files, the true peak of the whole of each.
    void expectLevels(const Aired& aired, const QList<double>& expected, double tolerance)
    {
        for (const QString& file : { aired.recording, aired.pushed, aired.pulled }) {
            SCOPED_TRACE(file.toStdString());
            for (qsizetype entry = 0; entry < expected.size(); ++entry) {
                SCOPED_TRACE(entry);
                const OutsideMeter::Reading reading = OutsideMeter::ffmpeg(
                    file, aired.soundStart + double(entry) * EntrySeconds + ReadFrom, ReadLength);
                ASSERT_TRUE(reading.ok);
                EXPECT_NEAR(reading.integrated, expected[entry], tolerance);
            }
            const OutsideMeter::Reading whole = OutsideMeter::ffmpeg(file);
            ASSERT_TRUE(whole.ok);
            EXPECT_LE(whole.truePeak, Settings.loudness.TruePeakLimit);
        }
    }

    // The loudness log's lines of today, each split into its fields, the header left out.
    static QList<QStringList> loggedEntries()
    {
        FileWriteQueue::drain();
        QList<QStringList> entries;
        const QStringList lines = QString::fromLatin1(
            TempDrives::readFile(WinPath::toLocal(LoudnessDayLog::fileOf("C:\\Pellior3", QDate::currentDate()))))
                                      .split("\r\n", Qt::SkipEmptyParts);
        for (qsizetype i = 1; i < lines.size(); ++i) entries << lines[i].split(',');
        return entries;
    }

    PrivateSoundServer sound;
    TempDrives drives;
    QTemporaryDir media;
    QTemporaryDir received;
};

}

// Clips mastered from -8 to -38 LUFS all go out at the target, but the
// quietest, which the greatest gain (+12 dB) brings to -26; the meter on
// the operator's panel reads what ffmpeg reads, and the loudness log holds
// one line an entry.
TEST_F(LoudnessOnAirTest, EveryEntryGoesOutAtTheTargetUnderTheTruePeakLimit)
{
    ASSERT_TRUE(sound.ready());
    const QList<Clip> clips = measured({ { -8, LoudClips::Sound::Tone }, { -14, LoudClips::Sound::Tone },
        { -23, LoudClips::Sound::PinkNoise }, { -31, LoudClips::Sound::PinkNoise },
        { -38, LoudClips::Sound::PinkNoise } });
    const Aired aired = playOnAir(clips, drives.drive('C'), received.path());
    ASSERT_FALSE(aired.meter.isEmpty());
    const QList<double> expected { -23, -23, -23, -23, -26 };
    expectLevels(aired, expected, 1.0);

    for (qsizetype entry = 0; entry < expected.size(); ++entry) {
        SCOPED_TRACE(entry);
        ASSERT_FALSE(aired.meter[entry].isEmpty());
        const double ffmpeg = OutsideMeter::ffmpeg(aired.recording,
            aired.soundStart + double(entry) * EntrySeconds + ReadFrom, ReadLength).integrated;
        for (const double momentary : aired.meter[entry]) EXPECT_NEAR(momentary, ffmpeg, 1.0);
    }

    FileWriteQueue::drain();
    const QStringList lines
        = QString::fromLatin1(TempDrives::readFile(WinPath::toLocal(LoudnessDayLog::fileOf("C:\\Pellior3", QDate::currentDate()))))
              .split("\r\n", Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 1 + clips.size());
    EXPECT_EQ(lines[0], LoudnessDayLog::header());
    const QList<double> gains { -15, -9, 0, 8, 12 };
    for (qsizetype entry = 0; entry < clips.size(); ++entry) {
        SCOPED_TRACE(lines[entry + 1].toStdString());
        const QStringList fields = lines[entry + 1].split(',');
        ASSERT_EQ(fields.size(), 7);
        EXPECT_EQ(fields[1], '"' + QFileInfo(clips[entry].file).fileName() + '"');
        EXPECT_NEAR(fields[2].toDouble(), clips[entry].lufs, 0.3);
        EXPECT_NEAR(fields[3].toDouble(), gains[entry], 0.4);
        EXPECT_NEAR(fields[4].toDouble(), expected[entry], 1.0);
        EXPECT_LE(fields[5].toDouble(), Settings.loudness.TruePeakLimit);
    }
}

// Without normalising each entry goes out at its own level, as before.
// (Tones: the encoders' AAC takes half a LU off pink noise's highest band.)
TEST_F(LoudnessOnAirTest, WithoutNormalisingEachEntryGoesOutAtItsOwnLevel)
{
    ASSERT_TRUE(sound.ready());
    Settings.loudness.LoudnessNormalize = 0;
    const QList<Clip> clips = measured({ { -14, LoudClips::Sound::Tone }, { -31, LoudClips::Sound::Tone } });
    expectLevels(playOnAir(clips, drives.drive('C'), received.path()), { -14, -31 }, 0.5);
}

// Through the limiter each entry's tones still start and stop with their
// frames, and at each change the next entry's sound follows within a frame.
TEST_F(LoudnessOnAirTest, TonesKeepToTheirFramesThroughTheLimiter)
{
    ASSERT_TRUE(sound.ready());
    Settings.loudness.LoudnessNormalize = 0; // the tones stay loud enough to be told
    QList<Clip> clips;
    for (int id = 1; id <= 5; ++id) clips.append({ 0, LoudClips::Sound::Tone, makeTonedClip(media.path(), id) });
    const Aired aired
        = playOnAir(clips, drives.drive('C'), received.path(), double(TonedClipFrames) / StampedClipRate);
    for (const QString& file : { aired.recording, aired.pushed, aired.pulled }) {
        SCOPED_TRACE(file.toStdString());
        const TonedAir toned = TonedAir::measure(RecordedAir::read(file), { 1, 2, 3, 4, 5 });
        ASSERT_EQ(toned.entries.size(), 5);
        for (const TonedAir::Entry& entry : toned.entries) {
            SCOPED_TRACE(entry.id);
            EXPECT_NEAR(entry.onset, 0, 0.040);
            EXPECT_NEAR(entry.secondOnset, 0, 0.040);
        }
        for (const TonedAir::Change& change : toned.changes) EXPECT_NEAR(change.soundGap, 0, 0.040);
    }
}

// A clip cued before it was measured (the queue's next entry, added just
// now) is measured at once, and goes out at the target all the same.
TEST_F(LoudnessOnAirTest, AClipCuedBeforeItIsMeasuredGoesOutAtTheTarget)
{
    ASSERT_TRUE(sound.ready());
    QList<Clip> clips = measured({ { -23, LoudClips::Sound::PinkNoise } });
    clips.append({ -14, LoudClips::Sound::Tone, LoudClips::make(media.path(), -14, LoudClips::Sound::Tone, EntrySeconds) });
    ASSERT_FALSE(LoudnessOnAir::instance().measurer()->bestFor(clips[1].file, 0, 0));
    const Aired aired = playOnAir(clips, drives.drive('C'), received.path());
    const OutsideMeter::Reading second
        = OutsideMeter::ffmpeg(aired.recording, aired.soundStart + EntrySeconds + ReadFrom, ReadLength);
    ASSERT_TRUE(second.ok);
    EXPECT_NEAR(second.integrated, -23, 1.0);
}

// On a fresh data folder nothing is measured: the session's first entry is
// measured before its first sample airs, the next while the first plays, and
// both go out at the target from their first second.
TEST_F(LoudnessOnAirTest, TheFirstEntryOfAFreshStartIsAtTheTargetFromItsFirstSecond)
{
    ASSERT_TRUE(sound.ready());
    // Tones: the recording's AAC takes half a LU off pink noise's highest band.
    const QList<Clip> clips { { -10, LoudClips::Sound::Tone, LoudClips::make(media.path(), -10, LoudClips::Sound::Tone, EntrySeconds) },
        { -31, LoudClips::Sound::Tone, LoudClips::make(media.path(), -31, LoudClips::Sound::Tone, EntrySeconds) } };
    for (const Clip& clip : clips) ASSERT_FALSE(LoudnessOnAir::instance().measurer()->bestFor(clip.file, 0, 0));
    const Aired aired = playOnAir(clips, drives.drive('C'), received.path());
    for (qsizetype entry = 0; entry < clips.size(); ++entry) {
        SCOPED_TRACE(entry);
        const OutsideMeter::Reading reading
            = OutsideMeter::ffmpeg(aired.recording, aired.soundStart + double(entry) * EntrySeconds + 0.1, 3.7);
        ASSERT_TRUE(reading.ok);
        EXPECT_NEAR(reading.integrated, -23, 0.5);
    }
    const QList<QStringList> logged = loggedEntries();
    ASSERT_EQ(logged.size(), 2);
    for (const QStringList& fields : logged) EXPECT_EQ(fields.value(6), "") << "at the target from its start";
}

// An entry that starts before its measurement ends (a file too long to be
// measured in the moment it is waited for; here the measurer comes only once
// it plays) moves to its gain over a second as it plays, and the log says
// from which second it was at the target.
TEST_F(LoudnessOnAirTest, AnEntryThatStartsUnmeasuredReachesTheTargetAsItPlays)
{
    ASSERT_TRUE(sound.ready());
    constexpr double Seconds = 6;
    const QString clip = LoudClips::make(media.path(), -14, LoudClips::Sound::Tone, Seconds);
    const QString recording = drives.drive('C') + "/rec/air.ts";
    {
        CadmerPlayer player(nullptr, true);
        player.widget()->resize(160, 120);
        App.DataFolder.clear(); // no measurer: it opens unmeasured
        player.Open(clip, 0, 0, 0);
        App.DataFolder = "C:\\Pellior3";
        ASSERT_TRUE(player.waitForMainFrame(5000));
        QElapsedTimer recorded;
        recorded.start();
        player.StartRecording("C:\\rec\\air.ts", "", "");
        serveUntil([] { return false; }, 300);
        const double soundStart = double(recorded.elapsed()) / 1000;
        player.Play();
        Links::call(&LoudnessLink::entryOnAir, clip, QStringLiteral("Unmeasured"));
        serveUntil([] { return false; }, 200);
        LoudnessOnAir::instance().measurer()->request(clip, 0, 0, true);
        serveUntil([] { return false; }, int(Seconds * 1000));
        LoudnessOnAir::instance().closeEntry();
        player.outputEncoders()->recording()->finish(30000);
        const OutsideMeter::Reading first = OutsideMeter::ffmpeg(recording, soundStart + 0.1, 0.5);
        const OutsideMeter::Reading fromSecondTwo = OutsideMeter::ffmpeg(recording, soundStart + 2, 3.5);
        ASSERT_TRUE(first.ok);
        ASSERT_TRUE(fromSecondTwo.ok);
        EXPECT_GT(first.integrated, -16) << "it started at 0 dB";
        EXPECT_NEAR(fromSecondTwo.integrated, -23, 0.5);
    }
    const QList<QStringList> logged = loggedEntries();
    ASSERT_EQ(logged.size(), 1);
    EXPECT_NEAR(logged[0].value(2).toDouble(), -14, 0.3);
    EXPECT_NEAR(logged[0].value(3).toDouble(), -9, 0.3);
    ASSERT_FALSE(logged[0].value(6).isEmpty());
    EXPECT_GT(logged[0].value(6).toDouble(), 1.0);
    EXPECT_LT(logged[0].value(6).toDouble(), 2.0);
}

// The loudness log's figures of each entry are of that entry alone, as the
// player put it out: a quiet entry after a loud one, and a silent one, read
// as ffmpeg reads each one's cut of what went out; silence is logged as such.
TEST_F(LoudnessOnAirTest, TheLogReadsEachEntryAlone)
{
    ASSERT_TRUE(sound.ready());
    Settings.loudness.LoudnessNormalize = 0; // each at its own level: the loud one stays loud
    const QString silent = media.filePath("silent.mp4");
    ClipRecipe silence;
    silence.seconds = EntrySeconds;
    silence.tone = false;
    silence.silentTrack = true;
    ASSERT_TRUE(makeClip(silent, silence));
    const QList<Clip> clips = measured({ { -10, LoudClips::Sound::Tone }, { -31, LoudClips::Sound::Tone },
        { 0, LoudClips::Sound::Tone, silent }, { -20, LoudClips::Sound::Tone } });
    const Aired aired = playOnAir(clips, drives.drive('C'), received.path());
    const QList<QStringList> logged = loggedEntries();
    ASSERT_EQ(logged.size(), clips.size());
    for (qsizetype entry = 0; entry < clips.size(); ++entry) {
        SCOPED_TRACE(entry);
        const QStringList& fields = logged[entry];
        if (clips[entry].file == silent) {
            EXPECT_EQ(fields.value(4), "silence");
            EXPECT_EQ(fields.value(5), "silence");
            continue;
        }
        // Its cut, clear of the changes by a few milliseconds.
        const OutsideMeter::Reading cut = OutsideMeter::ffmpeg(
            aired.recording, aired.soundStart + double(entry) * EntrySeconds + 0.05, EntrySeconds - 0.1);
        ASSERT_TRUE(cut.ok);
        EXPECT_NEAR(fields.value(4).toDouble(), cut.integrated, 0.3);
        EXPECT_NEAR(fields.value(5).toDouble(), cut.truePeak, 0.5);
    }
}

// A clip the operator plays at once while another is on air is not waited
// for (the picture would stand still): it is measured ahead of everything
// and is at the target from its second second.
TEST_F(LoudnessOnAirTest, AClipPlayedAtOnceIsAtTheTargetFromItsSecondSecond)
{
    ASSERT_TRUE(sound.ready());
    const QList<Clip> onAir = measured({ { -23, LoudClips::Sound::Tone } });
    const QString inserted = LoudClips::make(media.path(), -10, LoudClips::Sound::Tone, 5);
    const QString recording = drives.drive('C') + "/rec/air.ts";
    {
        CadmerPlayer player(nullptr, true);
        player.widget()->resize(160, 120);
        player.Open(onAir[0].file, 0, 0, 0);
        ASSERT_TRUE(player.waitForMainFrame(5000));
        QElapsedTimer recorded;
        recorded.start();
        player.StartRecording("C:\\rec\\air.ts", "", "");
        serveUntil([] { return false; }, 300);
        player.Play();
        Links::call(&LoudnessLink::entryOnAir, onAir[0].file, QStringLiteral("On air"));
        serveUntil([] { return false; }, 1500);
        const double insertedAt = double(recorded.elapsed()) / 1000;
        player.Open(inserted, 0, 0, 0);
        player.Play();
        Links::call(&LoudnessLink::entryOnAir, inserted, QStringLiteral("Inserted"));
        serveUntil([] { return false; }, 5500);
        LoudnessOnAir::instance().closeEntry();
        player.outputEncoders()->recording()->finish(30000);
        const OutsideMeter::Reading fromSecondTwo = OutsideMeter::ffmpeg(recording, insertedAt + 1.1, 3.5);
        ASSERT_TRUE(fromSecondTwo.ok);
        EXPECT_NEAR(fromSecondTwo.integrated, -23, 0.5);
    }
    const QList<QStringList> logged = loggedEntries();
    ASSERT_EQ(logged.size(), 2);
    EXPECT_NEAR(logged[1].value(3).toDouble(), -13, 0.3);
    EXPECT_LT(logged[1].value(6).toDouble(), 1.5) << "at the target within its first second and a half";
}
