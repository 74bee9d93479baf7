// The queue on air survives what the disk does to it: a media folder that
// goes away and comes back, damaged records, a file that ends in part of a
// slot, a queue that cannot be loaded at start. The program as its entry
// builds it, on the player doubles; the operator grid following the queue
// through the output's link at every change.
#include "app/ProgramStartUp.h"
#include "common/TempDrives.h"
#include "core/AppGlobals.h"
#include "core/Edition.h"
#include "core/Forms.h"
#include "core/MenuTargets.h"
#include "core/PlaylistFile.h"
#include "core/ProgramEnd.h"
#include "core/SettingsLoader.h"
#include "core/StartUp.h"
#include "core/SubFolders.h"
#include "engine/Links.h"
#include "engine/PlayoutQueue.h"
#include "engine/frmPlay.h"
#include "media/CadmerDouble.h"
#include "platform/DiagnosticLog.h"
#include "platform/FileWriteQueue.h"
#include "platform/MessageSink.h"
#include "playlist/OperatorPanels.h"
#include "playlist/PlaylistGrid.h"
#include "playlist/PlaylistModel.h"
#include "playlist/SessionState.h"
#include "playlist/frmMovieData.h"
#include "support/NoiseBytes.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>
#include <functional>
#include <limits>

namespace {

const QString Queue = "C:\\Pellior3\\PlayList.Ref";

// A data folder C:\Pellior3 with category folder 2 at C:\media holding a.mpg
// and b.mpg, the program's start-up without its single-instance guards (their
// fixed port is shared by every copy on the machine), and the diagnostic log
// in a state folder of the test's own.
class QueueSurvives : public testing::Test {
protected:
    QueueSurvives()
        : m_oldState(qgetenv("XDG_STATE_HOME"))
    {
        qputenv("XDG_STATE_HOME", m_state.path().toUtf8());
        DiagnosticLog::install();
        // The play-log service on a free port: the program's own is shared by the machine.
        TempDrives::writeFile(local("Pellior3/pelr.ini"), "[General]\r\nLogServiceAddress=127.0.0.1:0\r\n");
        TempDrives::writeFile(drives.programDir() + "/drive.ini", "[General]\r\nNetworkDrivename=C\r\n");
        TempDrives::writeFile(drives.programDir() + "/pelr.ini", "[General]\r\nVideoPath2=C:\\media\r\n");
        for (const char* clip : { "a.mpg", "b.mpg" })
            TempDrives::writeFile(local("media/") + clip, "media");
        ProgramEnd::setHandler([this](const QString&) { ++ends; });
        registerProgramAtStartUp();
    }
    ~QueueSurvives() override
    {
        Forms::unloadAll();
        OperatorPanels::clear();
        Links::resetAll();
        ProgramEnd::setHandler({});
        MenuTargets::setStartPlay({});
        MenuTargets::setStartLive({});
        FileWriteQueue::drain();
        DiagnosticLog::uninstall();
        qputenv("XDG_STATE_HOME", m_oldState);
    }

    QString local(const QString& relative) const { return drives.drive('C') + "/" + relative; }

    static PlaylistEntry entry(const QString& file, const QString& time)
    {
        PlaylistEntry e;
        e.Time = time;
        e.File = file;
        e.Duration = 60;
        e.CAT = 2;
        e.To = 61;
        return e;
    }
    static QByteArray twoEntries()
    {
        return PlaylistFile::encode(
            { entry("a.mpg", "17/12/2026 10:00:00"), entry("b.mpg", "17/12/2026 10:01:00") });
    }

    // The start-up sequence, then the menu's Start.
    frmMovieData& start()
    {
        StartUp::resetShared();
        Session = SessionState {}; // a fresh program: no session of an earlier test on air
        MessageSink::clear();
        StartUp::chooseEdition(Edition::productName());
        StartUp::readOutputGeometry();
        StartUp::setDataFolder(StartUp::readDataDrive());
        Startup.BuildYear = QStringLiteral("2024");
        StartUp::setDisplayName();
        SettingsLoader::Readini();
        SubFolders::makeSubFolders(App.DataFolder, App.EditionRadio == 1);
        SettingsLoader::ReadLiveInputSettings();
        StartUp::defaultFillerFallback();
        MenuTargets::open(MenuTargets::Target::OperatorWindow);
        return *frmMovieData::loaded();
    }
    // Start Play on the operator window: the output window's player.
    CadmerDouble& startPlay()
    {
        frmMovieData::loaded()->cmdStartPlaylist->click();
        EXPECT_NE(frmPlay::loaded(), nullptr);
        return static_cast<CadmerDouble&>(frmPlay::loaded()->Cadmer1());
    }
    // The clips the output played, one media end after another, to the end of the queue.
    QStringList playToTheEnd(CadmerDouble& player)
    {
        QStringList played;
        for (int guard = 0; guard < 10 && player.main().playing; ++guard) {
            played << player.main().source;
            player.Stop();
            emit player.MediaEnded();
        }
        return played;
    }
    QByteArray queueBytes()
    {
        FileWriteQueue::drain();
        return TempDrives::readFile(local("Pellior3/PlayList.Ref"));
    }
    QByteArray diagnosticLog() { return TempDrives::readFile(DiagnosticLog::filePath()); }

    TempDrives drives;
    int ends = 0;

private:
    QTemporaryDir m_state;
    QByteArray m_oldState;
};

}

TEST_F(QueueSurvives, AMediaFolderGoneAndBackLeavesTheQueueAsItWasAndPlayoutResumes)
{
    PlaylistFile::writeBytes(Queue, twoEntries());
    start();
    CadmerDouble& player = startPlay();
    EXPECT_EQ(player.main().source, "C:\\media\\a.mpg");

    // The drive goes while a is on air: a ends, b cannot be reached.
    ASSERT_TRUE(QDir().rename(local("media"), local("media.away")));
    player.Stop();
    emit player.MediaEnded();
    EXPECT_FALSE(player.main().playing);
    const QByteArray waiting = twoEntries().mid(712);
    EXPECT_EQ(queueBytes(), waiting);
    EXPECT_TRUE(
        MessageSink::shown().contains("C:\\media cannot be reached! The playlist waits until it is back..."));
    EXPECT_TRUE(diagnosticLog().contains("media folder unreachable, the queue waits as it is: C:\\media"));

    // However long it is gone, nothing of the queue goes.
    PlayoutQueue& queue = frmPlay::loaded()->queue();
    ASSERT_TRUE(queue.tmrMediaBack->isActive());
    for (int tick = 0; tick < 5; ++tick)
        queue.tmrMediaBack_Timer();
    EXPECT_EQ(queueBytes(), waiting);
    EXPECT_FALSE(player.main().playing);

    ASSERT_TRUE(QDir().rename(local("media.away"), local("media")));
    queue.tmrMediaBack_Timer();
    EXPECT_EQ(player.main().source, "C:\\media\\b.mpg");
    EXPECT_TRUE(player.main().playing);
    EXPECT_FALSE(queue.tmrMediaBack->isActive());
    EXPECT_FALSE(QFile::exists(local("Pellior3/PlayListBeforeSkips.Ref"))) << "nothing was skipped";
}

TEST_F(QueueSurvives, ADamagedRecordInTheMiddleIsSkippedAndEveryGoodEntryPlays)
{
    QByteArray damaged = entry("b.mpg", "17/12/2026 10:01:00").encode();
    damaged[31] = '\x01';
    const QByteArray bytes = twoEntries().left(712) + damaged + twoEntries().mid(712);
    PlaylistFile::writeBytes(Queue, bytes);
    start();
    CadmerDouble& player = startPlay();
    EXPECT_EQ(playToTheEnd(player), (QStringList { "C:\\media\\a.mpg", "C:\\media\\b.mpg" }));
    EXPECT_TRUE(
        MessageSink::shown().contains("Record 1 of C:\\Pellior3\\PlayList.Ref is damaged and was skipped!"));
    EXPECT_TRUE(
        diagnosticLog().contains("damaged records skipped: C:\\Pellior3\\PlayList.Ref records 1 to 1"));
    // What the skip removed is kept beside the queue.
    FileWriteQueue::drain();
    EXPECT_EQ(
        TempDrives::readFile(local("Pellior3/PlayListBeforeSkips.Ref")), damaged + twoEntries().mid(712));
    EXPECT_EQ(ends, 0);
}

TEST_F(QueueSurvives, TwoRecordsAndPartOfASlotPlayBoth)
{
    PlaylistFile::writeBytes(Queue, twoEntries() + twoEntries().left(356));
    start();
    CadmerDouble& player = startPlay();
    EXPECT_EQ(playToTheEnd(player), (QStringList { "C:\\media\\a.mpg", "C:\\media\\b.mpg" }));
    EXPECT_EQ(MessageSink::shown().filter("damaged"), QStringList {});
    EXPECT_EQ(ends, 0);
}

TEST_F(QueueSurvives, ADamagedRecordAtStartIsShownAsSuchAndAutoStartPlaysEveryGoodEntry)
{
    struct Case {
        const char* what;
        int record; // of three: a, the damaged one, b
        std::function<void(PlaylistEntry&)> damage;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const Case cases[] {
        { "From NaN", 2, [=](PlaylistEntry& e) { e.From = nan; } },
        { "To NaN", 2, [=](PlaylistEntry& e) { e.To = nan; } },
        { "To 1e308", 2, [](PlaylistEntry& e) { e.To = 1e308; } },
        { "From -1e308", 2, [](PlaylistEntry& e) { e.From = -1e308; } },
        { "To 1e10", 2, [](PlaylistEntry& e) { e.To = 1e10; } },
        { "Time not a time", 1, [](PlaylistEntry& e) { e.Time = "not a time"; } },
        { "Time not a time last", 3, [](PlaylistEntry& e) { e.Time = "not a time"; } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QList<PlaylistEntry> entries { entry("a.mpg", "17/12/2026 10:00:00"), entry("x.mpg", "17/12/2026 10:01:00"),
            entry("b.mpg", "17/12/2026 10:02:00") };
        if (c.record != 2) entries.move(1, c.record - 1);
        PlaylistEntry& damaged = entries[c.record - 1];
        damaged.File = "a.mpg";
        c.damage(damaged);
        PlaylistFile::write(Queue, entries);
        frmMovieData& window = start();
        EXPECT_EQ(MessageSink::shown().filter("Error when loading"), QStringList {});
        EXPECT_EQ(window.FlexGModel->size(), 3);
        const bool recordDamaged = !QByteArray(c.what).startsWith("Time");
        EXPECT_EQ(window.FlexGModel->row(c.record - 1).fileBackground == PlaylistGrid::DamagedColour, recordDamaged);
        EXPECT_EQ(MessageSink::shown().filter("damaged record(s) in C:\\Pellior3\\PlayList.Ref (2)").size(),
            recordDamaged ? 1 : 0);
        // Auto start, as the menu's timer presses it.
        MenuTargets::pressStartPlay();
        ASSERT_NE(frmPlay::loaded(), nullptr);
        CadmerDouble& player = static_cast<CadmerDouble&>(frmPlay::loaded()->Cadmer1());
        const QStringList played = playToTheEnd(player);
        // Every good entry: a, b, and the damaged one when the queue can play it (a To of 1e10).
        EXPECT_EQ(played.mid(0, 1) + played.mid(played.size() - 1),
            (QStringList { "C:\\media\\a.mpg", c.record == 3 ? "C:\\media\\a.mpg" : "C:\\media\\b.mpg" }))
            << played.join(' ').toStdString();
        EXPECT_TRUE(played.contains("C:\\media\\b.mpg"));
        EXPECT_EQ(ends, 0);
        Forms::unloadAll();
        OperatorPanels::clear();
        FileWriteQueue::drain();
    }
}

// More records than a 16-bit count holds: the queue loads whole and plays.
TEST_F(QueueSurvives, AQueueOfAHundredThousandEntriesLoadsWholeAndAutoStarts)
{
    QList<PlaylistEntry> entries;
    for (int i = 0; i < 100000; ++i)
        entries << entry(i % 2 ? "b.mpg" : "a.mpg", "17/12/2026 10:00:00");
    PlaylistFile::write(Queue, entries);
    frmMovieData& window = start();
    EXPECT_EQ(MessageSink::shown(), QStringList {});
    EXPECT_EQ(window.FlexGModel->size(), 100000);
    MenuTargets::pressStartPlay();
    ASSERT_NE(frmPlay::loaded(), nullptr);
    CadmerDouble& player = static_cast<CadmerDouble&>(frmPlay::loaded()->Cadmer1());
    EXPECT_EQ(player.main().source, "C:\\media\\a.mpg");
    player.Stop();
    emit player.MediaEnded();
    EXPECT_EQ(player.main().source, "C:\\media\\b.mpg");
    EXPECT_EQ(queueBytes().size(), 99999 * 712);
    EXPECT_EQ(ends, 0);
}

TEST_F(QueueSurvives, ADamagedQueueAtStartIsNamedInTheLogAndTheProgramGoesOn)
{
    const struct {
        const char* what;
        QByteArray bytes;
    } cases[] { { "random bytes", noiseBytes(3 * 712) }, { "zeros", QByteArray(3 * 712, '\0') },
        { "a folder", {} } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString file = local("Pellior3/PlayList.Ref");
        QFile::remove(file);
        QDir(file).removeRecursively();
        if (c.bytes.isEmpty())
            QDir().mkpath(file);
        else
            PlaylistFile::writeBytes(Queue, c.bytes);
        const qsizetype logged = diagnosticLog().count("C:\\Pellior3\\PlayList.Ref");
        // The start runs in an event loop, as in the program, which only the test ends.
        QEventLoop loop;
        QTimer::singleShot(0, &loop, [&] {
            start();
            QTimer::singleShot(0, &loop, [&] { loop.exit(42); });
        });
        EXPECT_EQ(loop.exec(), 42);
        EXPECT_EQ(ends, 0);
        // A folder in its place cannot be shown at all: the operator is told.
        EXPECT_EQ(MessageSink::shown().filter("Error when loading").size(), c.bytes.isEmpty() ? 1 : 0);
        EXPECT_EQ(diagnosticLog().count("C:\\Pellior3\\PlayList.Ref"), logged + 1)
            << diagnosticLog().constData();
        EXPECT_TRUE(frmMovieData::loaded()->isVisible());
        // The file waits for the operator as it is.
        if (!c.bytes.isEmpty()) {
            EXPECT_EQ(queueBytes(), c.bytes);
        }
        Forms::unloadAll();
        OperatorPanels::clear();
        FileWriteQueue::drain();
    }
}

namespace {
// What the operator window shows of the queue: every row's start time, file
// and day colour, the totals and the end time.
QStringList gridShown(const frmMovieData& window)
{
    QStringList shown { window.lblTotalDurn->text(), window.lblUnplayedDurn->text(), window.lblProgTo->text() };
    for (int r = 0; r < window.FlexGModel->size(); ++r) {
        shown << window.FlexGModel->text(r, PlaylistGrid::Time) + " | " + window.FlexGModel->text(r, PlaylistGrid::File)
                + " | " + window.FlexGModel->row(r).timeBackground.name();
    }
    return shown;
}
}

TEST_F(QueueSurvives, TheOperatorGridFollowsTheQueueAtEveryChangeAsAFullLoadShowsIt)
{
    QList<PlaylistEntry> entries;
    const QStringList times { "17/12/2026 23:58:00", "17/12/2026 23:59:00", "18/12/2026 00:00:00",
        "18/12/2026 00:01:00", "18/12/2026 00:02:00" };
    for (int i = 0; i < times.size(); ++i) {
        PlaylistEntry e = entry(i % 2 ? "b.mpg" : "a.mpg", times[i]);
        e.Duration = 60 + i;
        entries << e;
    }
    PlaylistFile::write(Queue, entries);
    frmMovieData& window = start();
    CadmerDouble& player = startPlay();
    // The grid drops the played rows as they go, never loading the list again.
    int reloads = 0;
    QObject::connect(window.FlexGModel, &QAbstractItemModel::modelReset, [&] { ++reloads; });
    for (int change = 1; change < times.size(); ++change) {
        player.Stop();
        emit player.MediaEnded();
        ASSERT_EQ(window.FlexGModel->size(), times.size() - change) << "change " << change;
        const QStringList followed = gridShown(window);
        EXPECT_EQ(reloads, 0) << "change " << change;
        window.OpenREF(Queue, 1);
        EXPECT_EQ(followed, gridShown(window)) << "change " << change;
        reloads = 0;
    }
}
