// A list opened on air with the Open window and saved: the entry on air
// plays to its end, then the opened list from its first entry's start, each
// with its play-log line; without the Save the queue plays on and the list
// stays in the grid. The whole program on the real player, in real time.
#include "ProgramFixture.h"
#include "core/PlaylistFile.h"
#include "media/CadmerPlayer.h"
#include "platform/FileWriteQueue.h"
#include "playlist/PlaylistGrid.h"
#include "playlist/frmMovieData.h"
#include "schedule/FileListBox.h"
#include "support/ServeUntil.h"

#include <QApplication>
#include <QDir>
#include <QPushButton>

namespace {
class OpenOnAir : public ProgramFixture {
protected:
    void SetUp() override
    {
        queue({ { "First.mp4", 3 }, { "Second.mp4", 2 } });
        PlaylistFile::write("C:\\Pellior3\\playlists\\movies\\Evening.ref",
            { place({ "Third.mp4", 2 }), place({ "Fourth.mp4", 2 }) });
    }
    // The operator's Open: the Open window, the list chosen, its Open button.
    void openEvening()
    {
        operatorWindow().CommandLoad->click();
        QWidget* open = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == u"frmTBPLOpen" && w->isVisible()) open = w;
        ASSERT_NE(open, nullptr);
        auto* lists = open->findChild<FileListBox*>("File1");
        ASSERT_TRUE(lists && lists->select("Evening.ref"));
        emit lists->itemClicked(lists->currentItem());
        open->findChild<QPushButton*>("Command1")->click();
    }
    // `file` is on air from its start.
    bool onAir(const QString& file, int ms = 8000)
    {
        return serveUntil([&] { return player().MediaInfo().startsWith("C:\\Media\\Movies\\" + file); }, ms);
    }
    QStringList played() const
    {
        FileWriteQueue::drain();
        QStringList files;
        for (const QString& log : QDir(data("playLogs")).entryList({ "*.txt" }))
            for (const QString& line :
                QString::fromLatin1(TempDrives::readFile(data("playLogs/" + log))).split("\r\n"))
                if (line.startsWith("MVL - ")) files << line.section(" - ", 2, 2).trimmed();
        return files;
    }
    QStringList gridFiles()
    {
        QStringList files;
        for (int r = 1; r < operatorWindow().Rows(); ++r)
            files << operatorWindow().cell(r, PlaylistGrid::File);
        return files;
    }
};
}

TEST_F(OpenOnAir, OpenAndSaveOnAirPlaysTheOpenedListWholeAfterTheEntryOnAir)
{
    startPlay();
    ASSERT_NO_FATAL_FAILURE(openEvening());
    EXPECT_EQ(gridFiles(), (QStringList { "First.mp4", "Third.mp4", "Fourth.mp4" }));
    operatorWindow().cmdSave->click();
    ASSERT_TRUE(onAir("Third.mp4"));
    EXPECT_LT(player().Position(), 1.5);
    ASSERT_TRUE(onAir("Fourth.mp4"));
    ASSERT_TRUE(serveUntil([&] { return queued() == 0; }, 8000));
    EXPECT_EQ(played(), (QStringList { "First.mp4", "Third.mp4", "Fourth.mp4" }));
}

TEST_F(OpenOnAir, WithoutTheSaveTheQueuePlaysOnAndTheOpenedListStays)
{
    startPlay();
    ASSERT_NO_FATAL_FAILURE(openEvening());
    ASSERT_TRUE(onAir("Second.mp4"));
    EXPECT_EQ(gridFiles(), (QStringList { "Second.mp4", "Third.mp4", "Fourth.mp4" }));
    operatorWindow().cmdSave->click();
    ASSERT_TRUE(onAir("Third.mp4"));
    ASSERT_TRUE(onAir("Fourth.mp4"));
    ASSERT_TRUE(serveUntil([&] { return queued() == 0; }, 8000));
    EXPECT_EQ(played(), (QStringList { "First.mp4", "Second.mp4", "Third.mp4", "Fourth.mp4" }));
}
