// Entries the operator added to the list and did not save are there after a
// stop signal and a restart, off air and on air: the stop signal's end keeps
// them as the on-air save does. The whole program on the real player; the
// end as main() runs it after the signal, then the operator window loaded
// anew from the files, as the next start loads it.
#include "ProgramFixture.h"
#include "app/StopSignalEnd.h"
#include "core/Forms.h"
#include "core/PlaylistFile.h"
#include "platform/FileWriteQueue.h"
#include "playlist/frmMovieData.h"

#include <QPushButton>

namespace {

class UnsavedList : public ProgramFixture {
protected:
    // Adds the coming-up item three times with the Add button, as the operator does.
    void addThree()
    {
        frmMovieData& window = operatorWindow();
        window.CmdComingUp->click();
        for (int i = 0; i < 3; ++i)
            window.cmdAdd->click();
    }
    // The files of the list in the grid.
    QStringList gridFiles()
    {
        frmMovieData& window = operatorWindow();
        QStringList files;
        for (int r = 1; r < window.Rows(); ++r)
            files << window.cell(r, 1).trimmed();
        return files;
    }
    // The end after a stop signal, as main() runs it, and the next start's operator window.
    QStringList filesAfterTheSignalAndARestart()
    {
        endAfterStopSignal();
        Forms::unloadAll();
        FileWriteQueue::finish();
        return gridFiles();
    }
    static QStringList filesOnDisk()
    {
        QStringList files;
        for (const PlaylistEntry& entry : PlaylistFile::read(QStringLiteral("C:\\Pellior3\\PlayList.Ref")))
            files << entry.File.trimmed();
        return files;
    }
};

const QStringList added { "COMING UP LIST", "COMING UP LIST", "COMING UP LIST" };

}

TEST_F(UnsavedList, EntriesAddedOffAirOutliveAStopSignal)
{
    queue({ { "one.mp4" }, { "two.mp4" } });
    addThree();
    ASSERT_EQ(gridFiles(), QStringList({ "one.mp4", "two.mp4" }) + added);
    ASSERT_EQ(filesOnDisk(), QStringList({ "one.mp4", "two.mp4" })) << "Add saves nothing by itself";
    EXPECT_EQ(filesAfterTheSignalAndARestart(), QStringList({ "one.mp4", "two.mp4" }) + added);
    EXPECT_EQ(filesOnDisk(), QStringList({ "one.mp4", "two.mp4" }) + added);
}

TEST_F(UnsavedList, EntriesAddedOnAirOutliveAStopSignal)
{
    queue({ { "long.mp4", 30 }, { "next.mp4", 30 } });
    startPlay();
    addThree();
    ASSERT_EQ(gridFiles(), QStringList({ "long.mp4", "next.mp4" }) + added);
    // The session's end puts the entry on air back at the list's top, as Stop does.
    EXPECT_EQ(filesAfterTheSignalAndARestart(), QStringList({ "long.mp4", "next.mp4" }) + added);
    EXPECT_EQ(output(), nullptr);
}
