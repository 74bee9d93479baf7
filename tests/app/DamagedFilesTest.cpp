// Damaged files the program meets as the operator uses it: a day file with
// random bytes in some slots, an ad group of random bytes, an ads folder that
// was removed. The program goes on and says what is wrong.
#include "ProgramFixture.h"
#include "ads/AdGroupFile.h"
#include "core/Settings.h"
#include "platform/MessageSink.h"
#include "platform/RecordFile.h"
#include "schedule/DayFile.h"
#include "schedule/SchedulePaths.h"
#include "support/NoiseBytes.h"
#include "support/ServeUntil.h"

#include <QDate>
#include <QDir>
#include <QTime>

namespace {

class DamagedFiles : public ProgramFixture {
protected:
    DamagedFiles()
    {
        Settings.scroll.ShowCrawlers = 1;
        Settings.scroll.ScrollFileForSession = QStringLiteral("Today.sc");
        QDir().mkpath(data("scripts"));
        QDir().mkpath(data("ads"));
    }

    // The band's first look at the group, a second after the output window is up.
    QString bandMessage()
    {
        queue({ { "Alpha.mp4", 8 } });
        startPlay();
        MessageSink::clear(); // what the output window's load told
        const bool shown = serveUntil([] { return !MessageSink::shown().isEmpty(); }, 8000);
        stop();
        return shown ? MessageSink::shown().last() : QString();
    }

    // The group of one ad, its file in the ads folder, due from `from` to `to`.
    void groupOf(const QString& adFile, const QString& from, const QString& to)
    {
        write("ads/" + adFile, QByteArray(2 * 1200, '\0'));
        AdGroupEntry entry;
        entry.AdFile = adFile;
        entry.FromDate = from;
        entry.ToDate = to;
        AdGroupFile::write(QStringLiteral("C:\\Pellior3\\scripts\\Today.sc"), { entry });
    }
};

}

// Random bytes in two slots of today's day: the time-based load saves the
// day with those slots blank and keeps the damaged file beside it.
TEST_F(DamagedFiles, ADayFileIsSavedWithBlankSlotsWhereItsRandomBytesWere)
{
    Settings.playout.TimeBasedPlayout = 1;
    const QDate today = QDate::currentDate();
    QList<DayScheduleSlot> day;
    for (int n = 0; n < DayFile::RecordsADay; ++n) {
        DayScheduleSlot slot;
        if (n < DayFile::SlotsADay) slot.SlotTime = QTime(0, 0).addSecs(n * 300).toString("HH:mm:ss");
        if (n == 99 || n == 104) slot.MovieTrack = QStringLiteral("NEWS.REF");
        day << slot;
    }
    QByteArray file;
    for (const DayScheduleSlot& slot : day)
        file += slot.toRecord().bytes();
    file.replace(2384 * 100, 2384, noiseBytes(2384)); // slots 101 and 103, 08:20 and 08:30
    file.replace(2384 * 102, 2384, noiseBytes(3000).last(2384));
    const QString name = "playlists/MV-" + SchedulePaths::dateText(today) + ".ref";
    write(name, file);

    operatorWindow();
    ASSERT_EQ(QDate::currentDate(), today) << "the day changed under the test";
    EXPECT_EQ(TempDrives::readFile(data(name + ".damaged")), file);
    const QList<DayScheduleSlot> saved = DayFile::read(SchedulePaths::dayFile(today));
    ASSERT_EQ(saved.size(), DayFile::RecordsADay);
    EXPECT_TRUE(DayFile::readsWhole(SchedulePaths::dayFile(today))) << "no random bytes are written back";
    for (int n : { 100, 102 }) {
        EXPECT_EQ(saved[n].SlotTime, day[n].SlotTime) << n;
        EXPECT_EQ(saved[n].MovieTrack, "") << n;
        EXPECT_EQ(saved[n].AdTrack, "") << n;
    }
    EXPECT_EQ(saved[99].MovieTrack, "NEWS.REF");
    EXPECT_EQ(saved[104].MovieTrack, "NEWS.REF");
}

TEST_F(DamagedFiles, AnAdGroupOfRandomBytesIsNamedDamagedOnAir)
{
    write("scripts/Today.sc", noiseBytes(20 << 20));
    EXPECT_EQ(bandMessage(),
        "The ad group Today.sc is damaged... \r\nPlease make it again or select another group");
}

TEST_F(DamagedFiles, AnAdsFolderThatWasRemovedIsNamedOnAir)
{
    groupOf("Sale.ad", "01-Jan-2021", "31-Dec-2099");
    QDir(data("ads")).removeRecursively();
    EXPECT_EQ(bandMessage(),
        "The ads folder C:\\Pellior3\\ads is missing... \r\nPlease put the ads back in it or check the data "
        "folder");
}

// The dates' own message stays where the ads are out of their dates.
TEST_F(DamagedFiles, AGroupOfAdsOutOfTheirDatesIsTimeBarredOnAir)
{
    groupOf("Sale.ad", "01-Jan-2021", "31-Dec-2000");
    EXPECT_EQ(bandMessage(), "All Scrolls are Time Barred... \r\nPlease check FROM TO dates of scrolls");
}
