// The coming-up item, the magic bars and the previews of the operator window.
#include "OperatorWindowFixture.h"
#include "core/Forms.h"
#include "render/FlashMovie.h"
#include "platform/ProfileFile.h"
#include "platform/SharedHelpers.h"
#include "playlist/OutputWindow.h"
#include "playlist/PlaylistGrid.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLocale>
#include <QMouseEvent>
#include <QPushButton>

namespace {

// An output window that only counts what the operator window asks of it.
class CountingOutput : public OutputWindow {
public:
    // The count lives with the caller and is held by reference, so it adds up over the output
    // windows a test opens one after the other, and can still be read when a window is gone. The
    // referenced int must outlive each window made with it.
    explicit CountingOutput(int& barsShown)
        : m_barsShown(barsShown)
        , m_player(Players::make(nullptr))
    {
    }
    QWidget* widget() override { return &m_window; }
    Cadmer* Cadmer1() override { return m_player.get(); }
    void Form_Load() override { }
    void PlayTopVideo() override { }
    void LiveStart() override { }
    void StopAllTimers() override { }
    bool ScrollBandRunning() const override { return false; }
    void EndPlayAdForm() override { }
    void StopSignageTimer() override { }
    int PIPIsRrunning() const override { return 0; }
    void HidePIP() override { }
    void SetHideLogoForThisSession(int, int) override { }
    void EnableLogos() override { }
    void showMagicBarsNow() override { ++m_barsShown; }

private:
    int& m_barsShown;
    QWidget m_window;
    std::unique_ptr<Cadmer> m_player;
};

class OperatorToolsTest : public OperatorWindowTest {
protected:
    void SetUp() override
    {
        OperatorWindowTest::SetUp();
        // Set after the base SetUp, which resets the shared state and sets up the edition.
        // iniValue reads the same file name, so the two must stay alike.
        App.EditionIniName = "pelr.ini";
    }
    void TearDown() override
    {
        // The operator window goes first, then the other forms, and only then the factory they may
        // have used. The factory a test sets refers to a local of that test, so it must not stay
        // for the next one. The default locale is process-wide and is put back here, so a failed
        // assertion cannot leave it German.
        OperatorWindowTest::TearDown();
        Forms::unloadAll();
        OutputWindows::setFactory({});
        QLocale::setDefault(QLocale::c());
    }

    // Delivers the event directly and returns when it has been handled. On a release the left
    // button is named as the cause but no longer counted among the held ones, as Qt reports it.
    void mouseOn(QWidget* target, QEvent::Type type, const QPoint& at)
    {
        QMouseEvent event(type, at, target->mapToGlobal(at), Qt::LeftButton,
            type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &event);
    }

    // Presses a bar at `grabY` inside it and lets go at `dropAt` in the preview box.
    void dragBar(QWidget* bar, int grabY, const QPoint& dropAt)
    {
        mouseOn(bar, QEvent::MouseButtonPress, { 5, grabY });
        // The release goes to the bar, not to the box under the pointer, because the widget that
        // took the press keeps the mouse. mapFrom therefore turns the drop into the bar's own
        // coordinates: with the bar at y -10, a drop at 15 in the box is 25 in the bar.
        mouseOn(bar, QEvent::MouseButtonRelease, bar->mapFrom(window().Picture2, dropAt));
    }

    QString iniValue(const char* key)
    {
        QString value;
        ProfileFile::getString(local("Pellior3/pelr.ini"), "General", key, 255, &value);
        return value;
    }
};

}

TEST_F(OperatorToolsTest, ComingUpItemCarriesTheDayInTimeBasedMode)
{
    frmMovieData& w = window();
    w.CmdComingUp->click();
    EXPECT_EQ(w.lblSelectedfile_Caption, "COMING UP LIST");
    EXPECT_EQ(w.hotcat, 98);
    EXPECT_EQ(w.lblMovDurn->text(), "10");
    EXPECT_TRUE(w.cmdAdd->isEnabled());
    EXPECT_TRUE(w.CmdIns->isEnabled());
    EXPECT_TRUE(w.PicSwf->isVisible());
    EXPECT_FALSE(w.Picture2->isVisible());
    EXPECT_TRUE(w.ShockwaveFlash1->Playing());
    EXPECT_FALSE(w.ListCUDates->isVisible());
    w.cmdAdd->click();
    // Columns 1 to 3 of the new row: the caption stands in for a file name, followed by the
    // duration and the category 98.
    EXPECT_EQ(rowTexts(1).mid(1, 3), (QStringList { "COMING UP LIST", "10", "98" }));
    // The first window is closed before the mode changes, so the second one is loaded with
    // time-based playout already set.
    frmMovieData::unload();

    // Day names stay English under any locale.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    Settings.playout.TimeBasedPlayout = 1;
    frmMovieData& tb = window();
    tb.CmdComingUp->click();
    const QDate today = QDate::currentDate();
    // Twelve days, today included, so the last item is today plus 11. The loop below checks just
    // the two ends.
    ASSERT_EQ(tb.ListCUDates->count(), 12);
    EXPECT_TRUE(tb.ListCUDates->isVisible());
    // Written out here, not taken from QLocale, which would give German names now. dayOfWeek()
    // runs from 1 for Monday, hence the minus one at the lookup.
    static const char* days[] { "Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun" };
    for (int i : { 0, 11 }) {
        const QDate d = today.addDays(i);
        EXPECT_EQ(tb.ListCUDates->item(i)->text(),
            QString("%1 %2").arg(days[d.dayOfWeek() - 1], d.toString("dd-MM-yyyy")));
    }
    EXPECT_EQ(tb.lblSelectedfile_Caption, "COMING UP LIST " + today.toString("dd-MM-yyyy"));
    tb.ListCUDates->setCurrentRow(2);
    EXPECT_EQ(tb.lblSelectedfile_Caption, "COMING UP LIST " + today.addDays(2).toString("dd-MM-yyyy"));
    EXPECT_EQ(tb.hotcat, 98);
}

TEST_F(OperatorToolsTest, MagicBarsAreDraggedClampedSavedAndCodedIntoNewRows)
{
    // Declared before the factory that captures it by reference, and shared by both sessions at
    // the end of the test.
    int barsShown = 0;
    OutputWindows::setFactory([&] { return std::make_unique<CountingOutput>(barsShown); });
    Settings.playout.MagicBar1Top = -10;
    Settings.playout.MagicBar2Top = 150;
    frmMovieData& w = window();
    EXPECT_EQ(w.picMagicBar->y(), -10);
    EXPECT_EQ(w.picMagicBar2->y(), 150);

    // A drag moves the bar by where it was grabbed; a drop elsewhere moves nothing.
    dragBar(w.picMagicBar, 10, { 30, 15 });
    // Dropped at 15 after being grabbed 10 below its top, the bar lands at 15 - 10 = 5. The drop's
    // x of 30 is ignored: the bar moves up and down only.
    EXPECT_EQ(w.picMagicBar->pos(), QPoint(0, 5));
    EXPECT_TRUE(w.CadmerLoad->widget()->isVisible());
    dragBar(w.picMagicBar2, 20, { 30, 120 });
    EXPECT_EQ(w.picMagicBar2->y(), 100);
    dragBar(w.picMagicBar2, 20, { 30, 400 });
    // A drop at y 400 misses the preview box, so the bar keeps the 100 it got from the drop before
    // (120 - 20). The preview, visible after the first drop inside the box, is hidden after this
    // miss.
    EXPECT_EQ(w.picMagicBar2->y(), 100);
    EXPECT_FALSE(w.CadmerLoad->widget()->isVisible());

    // Save puts the bars back to the edges they must cover.
    w.Command6->click();
    // Save limits the upper bar to a top of 0 at most and the lower one to 127 at least: 5 becomes
    // 0 and 100 becomes 127. The limited values go to the bars, the ini file and Settings alike.
    EXPECT_EQ(w.picMagicBar->y(), 0);
    EXPECT_EQ(w.picMagicBar2->y(), 127);
    EXPECT_EQ(iniValue("MagicBar1Top"), "0");
    EXPECT_EQ(iniValue("MagicBar2Top"), "127");
    EXPECT_EQ(Settings.playout.MagicBar2Top, 127);

    // Reset and Save: the lower bar at 160 is below the edge and stays.
    w.Command14->click();
    w.Command6->click();
    // Reset puts the bars at -40 and 160. Both lie beyond the limits, so this time Save writes
    // them unchanged.
    EXPECT_EQ(iniValue("MagicBar1Top"), "-40");
    EXPECT_EQ(iniValue("MagicBar2Top"), "160");
    pick(0, "Alpha.mpg", 60);
    w.cmdAdd->click();
    w.cmdAdd->click();
    // The minus sign makes this code nine characters long instead of eight, which still fits the
    // ten-character field of a record. The second add shows that the code is made anew for each
    // row.
    EXPECT_EQ(w.cell(1, PlaylistGrid::GBARS), "-00400165");
    EXPECT_EQ(w.cell(2, PlaylistGrid::GBARS), "-00400165");
    EXPECT_EQ(barsShown, 0);

    // On air only while the output sits on the second display.
    Settings.playout.ShowMagicBars = 1;
    // The count is never reset, so the order matters: the first-output round must leave it at 0
    // before the second-display round raises it to 1. Stopping the session at the end of a round
    // lets the next one start with the other setting.
    for (const bool firstOutput : { true, false }) {
        w.Check1->setChecked(firstOutput);
        w.cmdStartPlaylist->click();
        w.Command6->click();
        EXPECT_EQ(barsShown, firstOutput ? 0 : 1);
        w.cmdStopSession->click();
    }
}

TEST_F(OperatorToolsTest, PreviewPlaysWithOrWithoutSoundAndInstructionsOpenTheEntrysFile)
{
    frmMovieData& w = window();
    pick(0, "Alpha.mpg", 60);
    // Picking the clip already made calls on the preview; they are taken away so that the next
    // comparison sees just those of the play button.
    preview().takeCalls();
    w.cmdPlayViewLoadedFile->click();
    // The volume is set between Open and Play, so a silent preview makes no sound even at its
    // start. Ticking the box later changes the volume of the running clip without opening it
    // again.
    EXPECT_EQ(preview().takeCalls(),
        (QStringList { "Open(\"C:\\Media\\Movies\\Alpha.mpg\", 0, 0, 0)", "Volume = 0", "Play()" }));
    EXPECT_TRUE(w.Command4->isEnabled());
    EXPECT_FALSE(w.cmdPlayViewLoadedFile->isEnabled());
    w.chkPlayWithVolume->setChecked(true);
    EXPECT_EQ(preview().takeCalls(), QStringList { "Volume = 100" });
    w.Command4->click();
    EXPECT_EQ(preview().takeCalls(), QStringList { "Stop()" });
    EXPECT_TRUE(w.cmdPlayViewLoadedFile->isEnabled());

    frmMovieData::unload();
    PlaylistFile::write("C:\\Pellior3\\PlayList.Ref",
        { { "01/01/2025 10:00:00", "news.mpg", 10, 1, 0, 0, 0, 0, 11, "", "" },
            { "01/01/2025 10:00:10", "LIVE", 10, 97, 0, 0, 1, 0, 0, "", "" },
            { "01/01/2025 10:00:20", "COMING UP LIST", 10, 98, 0, 0, 0, 0, 0, "", "" },
            { "01/01/2025 10:00:30", "BLANK", 10, 99, 0, 0, 1, 0, 0, "", "" },
            { "01/01/2025 10:00:40", "Soap.mpg", 10, 11, 0, 0, 0, 0, 11, "", "" },
            { "01/01/2025 10:00:50", "FILLER - Songs", 10, 10, 0, 0, 0, 0, 0, "", "" } });
    frmMovieData& list = window();
    // One expected path per row. A clip or an ad has its file beside the media, in the folder of
    // its category; LIVE and BLANK share one each in the data folder; the coming-up list and a
    // filler block have none.
    const QStringList expected { "C:\\Media\\Movies\\news.mpg.ini", "C:\\Pellior3\\liveinstru.ini", "",
        "C:\\Pellior3\\blankinstru.ini", "C:\\Media\\Ads\\Soap.mpg.ini", "" };
    for (int r = 1; r <= int(expected.size()); ++r) {
        SCOPED_TRACE(r);
        // Both traces of the row before are removed. Otherwise row 3, which must open nothing,
        // would still find the file name and the window of row 2.
        Session.InstructionFile.clear();
        Forms::unload("frmVideoInstructions");
        list.FlexG->setCurrentIndex(rows().index(r - 1, PlaylistGrid::File));
        list.LabelTo->setText(QString::number(r)); // as a click leaves it
        list.mnuInstruction->trigger();
        EXPECT_EQ(Session.InstructionFile, expected[r - 1]);
        EXPECT_EQ(Forms::find<QWidget>("frmVideoInstructions") != nullptr, !expected[r - 1].isEmpty());
    }
    // A selection dragged upwards opens nothing.
    Session.InstructionFile.clear();
    list.FlexG->setCurrentIndex(rows().index(0, PlaylistGrid::File));
    list.LabelFrom->setText("3");
    list.LabelTo->setText("1");
    list.mnuInstruction->trigger();
    EXPECT_TRUE(Session.InstructionFile.isEmpty());
}

TEST_F(OperatorToolsTest, MusicListPlaysFromTheDataFoldersMp3Folder)
{
    // Set before the window is loaded. With the null audio output the player needs no sound
    // device.
    frmMovieData::AudioPreviewOptions = { { "ao", "null" } };
    QDir(local("Pellior3")).mkpath("MP3");
    TempDrives::writeFile(local("Pellior3/MP3/tune.mp3"), "not really");
    frmMovieData& w = window();
    ASSERT_EQ(w.fileMP3->count(), 1);
    // Nothing chosen: the buttons do nothing.
    w.Command40->click();
    w.Command23->click();
    // The player is made on the first choice of a file, so it does not exist until then.
    EXPECT_EQ(w.ActiveMovieMP3, nullptr);
    w.fileMP3->setCurrentRow(0);
    // Setting the current row from code does not emit itemClicked, so the signal is sent by hand.
    emit w.fileMP3->itemClicked(w.fileMP3->item(0));
    ASSERT_NE(w.ActiveMovieMP3, nullptr);
    EXPECT_EQ(w.ActiveMovieMP3->FileName(), local("Pellior3/MP3/tune.mp3"));
    EXPECT_FALSE(w.ActiveMovieMP3->isVisible());
    w.Command23->click();
    EXPECT_EQ(w.ActiveMovieMP3->CurrentState(), AudioPreview::Stopped);
}

TEST_F(OperatorToolsTest, EditorButtonsOpenTheirWindowsModeless)
{
    frmMovieData& w = window();
    const QList<std::pair<QPushButton*, QString>> buttons {
        { w.Command5, "frmScriptsForEdit" },
        { w.cmdSetInfoLines, "frmNewsRelevant" },
        { w.cmdSetBNEws, "frmNewsRelevant" },
        { w.Command7, "frmNewsRelevant" },
        { w.cmdSetWeather, "frmWeather" },
        { w.cmdSetLogos, "frmChannelLogos" },
        { w.cmdSetPositions, "frmPositioning2007" },
        { w.cmdRandomFillers, "frmRandomList" },
        { w.cmdShortCuts, "frmToolsGoto" },
        { w.Command2, "frmTelePromter" },
        { w.Command21, "frmAMovieWiz" },
    };
    for (const auto& [button, name] : buttons) {
        SCOPED_TRACE(name.toStdString());
        // Several buttons open the same form. Without the unload, the window left by the button
        // before would be found and a dead button would pass.
        Forms::unload(name);
        // click() does nothing on a disabled button, and not all of these need be enabled in a
        // freshly loaded window.
        button->setEnabled(true);
        button->click();
        QWidget* opened = Forms::find<QWidget>(name);
        ASSERT_NE(opened, nullptr);
        EXPECT_TRUE(opened->isVisible());
        EXPECT_FALSE(opened->isModal());
    }

    // The score buttons want the channel on air.
    for (QPushButton* cricket : { w.cmdCricketScores2, w.Command22 }) {
        cricket->setEnabled(true);
        cricket->click();
        EXPECT_EQ(MessageSink::shown().last(), "For Direct Cricket Scores, Start the Channel First");
        EXPECT_EQ(Forms::find<QWidget>("frmDirectCricketScores"), nullptr);
    }
    w.cmdFootBall->setEnabled(true);
    w.cmdFootBall->click();
    EXPECT_EQ(MessageSink::shown().last(), "For Direct FootBall Scores, Start the Channel First");
    // The flag alone decides here: the same button that just gave the message now opens its
    // window.
    Session.OnAirFlag = 1;
    w.Command22->click();
    EXPECT_NE(Forms::find<QWidget>("frmDirectCricketScores"), nullptr);

    // Align to System Time asks first; Offline only keeps the list from being saved.
    w.Command29->click();
    // No reply is given to the question, so only the asking is tested and no entry is deleted.
    EXPECT_EQ(DialogHost::lastYesNo().code, "11");
    EXPECT_EQ(
        DialogHost::lastYesNo().text, "All entries of Past Playtime will be deleted...\r\nContinue Anyway?");
    w.cmdNewPL->click();
    EXPECT_FALSE(w.cmdSave->isEnabled());
}
