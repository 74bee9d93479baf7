/*
 * Drives the group chooser and the group builder through their widgets and checks what reaches the
 * screen and the .sc files. A test takes a form from chooser() or newGroup(), sets its controls,
 * clicks, then reads the grid, the messages or the stored bytes. Questions do not block: the click
 * returns with the question pending, and ReplyRoutes::runYesNo delivers the answer under the
 * question's code. Settings, Session, App and the message sink are shared state, so a test sets or
 * clears what it depends on before it acts.
 */
#include "MakeScriptTestFixture.h"
#include "ads/AdDates.h"
#include "core/MenuTargets.h"
#include "engine/ScrollBandLink.h"
#include "platform/ProfileFile.h"
#include "support/LinkFakes.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QtEndian>

namespace {

// One entry slot as the group file stores it, built field by field.
QByteArray slot(qint16 sno, const QStringList& texts, qint32 billed, qint32 received)
{
    // texts: AdFile, FromDate, ToDate, FromTime, PlayTime, Advertiser, Remark
    const int widths[] = { 120, 50, 50, 50, 50, 90 };
    // Two zero bytes make room for the number, which is written in place in little-endian order
    // whatever the host uses.
    QByteArray b(2, '\0');
    qToLittleEndian(sno, b.data());
    // Stops before texts[6], because the remark is stored after the amounts. The true argument
    // cuts a text longer than its column, so later offsets cannot shift.
    for (int i = 0; i < 6; ++i)
        b += texts[i].toLatin1().leftJustified(widths[i], ' ', true);
    QByteArray amounts(8, '\0');
    qToLittleEndian(billed, amounts.data());
    qToLittleEndian(received, amounts.data() + 4);
    b += amounts;
    b += texts[6].toLatin1().leftJustified(120, ' ', true);
    return b.leftJustified(1072, '\0');
}

// Answers ScrollState with a value the test chooses and counts the calls that would show the
// scrolls.
class ScrollBandRecorder : public FakeScrollBandLink {
public:
    int state = 1;
    int shown = 0;
    int ScrollState() override { return state; }
    void ShowScrollsOnly() override { ++shown; }
};

}

TEST_F(MakeScriptTest, EveryWayInReachesTheChooser)
{
    // Clears every open form first, so that the chooser found below must have been opened by the
    // menu target.
    Forms::unloadAll();
    MenuTargets::open(MenuTargets::Target::AdGroups);
    auto* w = Forms::find<frmScriptsForEdit>("frmScriptsForEdit");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), "Open Ad Group");
    EXPECT_FALSE(w->Command9->isVisible()); // the news edition has no painter
}

TEST_F(MakeScriptTest, ChooserPreselectsTheGroupOnAirByItsExactName)
{
    frmScriptsForEdit* w = chooser();
    EXPECT_EQ(w->File1->count(), 0);
    EXPECT_EQ(w->Label4->text(), "");

    // Day.sc and day.SC must exist as two files, which needs a case-sensitive file system; with
    // notes.txt left out, that gives the count of 4 below.
    for (const char* group : { "Alpha.sc", "Day.sc", "day.SC", "Zulu.sc", "notes.txt" })
        write(QString("scripts/") + group, {});
    struct Case {
        const char* onAir;
        const char* selected;
    };
    // DAY.SC differs in case from both day groups and so matches neither. It falls back to
    // Zulu.sc, as an empty name does.
    for (const Case c : { Case { "Day.sc", "Day.sc" }, Case { "day.SC", "day.SC" },
             Case { "DAY.SC", "Zulu.sc" }, Case { "", "Zulu.sc" } }) {
        Settings.scroll.ScrollFileForSession = c.onAir;
        w->Form_Activate();
        EXPECT_EQ(w->File1->count(), 4);
        EXPECT_EQ(w->Label4->text(), c.selected) << c.onAir;
    }
    w->File1->setCurrentRow(0); // the arrow keys choose too
    EXPECT_EQ(w->Label4->text(), "Alpha.sc");
}

TEST_F(MakeScriptTest, NewGroupNamesAreCheckedBeforeTheBuilderOpens)
{
    write("scripts/Taken.sc", {});
    // Covers an existing group, names with a path or drive in them, and a blank name, which is
    // refused without a message.
    for (const char* refused : { "Taken", "..\\Taken", "a/b", "C:x", "   " }) {
        MessageSink::clear();
        EXPECT_EQ(newGroup(refused), nullptr) << refused;
        if (QString(refused).trimmed().isEmpty())
            EXPECT_TRUE(MessageSink::shown().isEmpty());
        else
            EXPECT_EQ(MessageSink::shown().size(), 1) << refused;
    }
    // Looks at the last case alone, since the sink is cleared at the start of each round; the
    // blank name must therefore stay last in the list.
    EXPECT_EQ(MessageSink::shown(), QStringList()); // the blank name says nothing
    MessageSink::clear();
    newGroup("Taken");
    EXPECT_EQ(MessageSink::shown(),
        QStringList(
            "Group file by that name already exists... please try again with a different Group filename"));

    // A leading blank stays part of the name.
    frmMakeScript* b = newGroup(" Week");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->lblSeqFile->text(), " Week");
    EXPECT_EQ(b->Label5->text(), " Week.sc");
    EXPECT_TRUE(b->isVisible());
    EXPECT_EQ(b->entryCount(), 0);
    EXPECT_FALSE(exists("scripts/ Week.sc")); // listed only once saved
    b->cmdSave->click();
    EXPECT_TRUE(exists("scripts/ Week.sc"));
    // A group without entries is stored as an empty file, without the 1072 zero bytes that precede
    // the slots of a filled group.
    EXPECT_EQ(read("scripts/ Week.sc").size(), 0);
}

TEST_F(MakeScriptTest, AGroupMadeThroughChooserAndBuilderIsStoredByteForByteAndReadBack)
{
    for (const char* ad : { "Alpha.ad", "Beta.ad", "Cola.ad" })
        writeAd(ad);
    frmMakeScript* b = newGroup("Week");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->windowTitle(), "Pellior 3 - Group Builder");
    // Qt ignores click() on a disabled button, so the adds below also prove that choosing an ad
    // enables it.
    EXPECT_FALSE(b->cmdAdd->isEnabled());
    clickAd(b, "Alpha.ad");
    EXPECT_EQ(b->Label15->text(), "Alpha.ad");
    b->cmdAdd->click();
    clickAd(b, "Beta.ad");
    b->cmdAdd->click();
    // Insert before any row was clicked puts the ad first.
    clickAd(b, "Cola.ad");
    b->cmdIns->click();
    ASSERT_EQ(ads(b), QStringList({ "Cola.ad", "Alpha.ad", "Beta.ad" }));
    // A new row runs until a year from today.
    const QString aYearOn = AdDates::text(QDate::currentDate().addYears(1));
    // The grid shows the from time before the to date, while the stored slot has the two the other
    // way round. entries() counts rows from 0, clickCell from 1.
    EXPECT_EQ(b->entries()[1],
        QStringList({ "2", "Alpha.ad", "01-Jan-2021", "0001", aYearOn, "", "", "", "", "" }));

    // The advertiser panel on Alpha.
    clickCell(b, 2, 6);
    EXPECT_TRUE(b->picAdvDetails->isVisibleTo(b));
    EXPECT_FALSE(b->picTimeDetails->isVisibleTo(b));
    b->txtAdvName->setText("Corner Shop");
    // 1500.75 is stored as 1501 and 12abc as its leading digits, 12; both show in the saved bytes
    // further down.
    b->txtAmtBilled->setText("1500.75");
    b->txtAmtRecd->setText("12abc");
    b->txtRemark->setText("paid");
    b->Command5->click();
    // Applying the panel also resets it, so Alpha's advertiser and amounts cannot leak into the
    // next row edited.
    EXPECT_EQ(b->txtAdvName->text(), "");
    EXPECT_EQ(b->txtAmtBilled->text(), "0");

    // The date and time panel on Beta: running today.
    const QDate today = QDate::currentDate();
    clickCell(b, 3, 2);
    EXPECT_TRUE(b->picTimeDetails->isVisibleTo(b));
    EXPECT_FALSE(b->picAdvDetails->isVisibleTo(b));
    EXPECT_EQ(b->DTPicker1->date(), QDate(2021, 1, 1));
    // Yesterday to thirty days ahead takes in today, which is what makes Beta's row green after it
    // is read back.
    b->DTPicker1->setDate(today.addDays(-1));
    b->DTPicker2->setDate(today.addDays(30));
    b->Text1->setText("10:15:00");
    b->Command6->click();

    // Cola disabled.
    clickCell(b, 1, 7);
    b->txtAdvName->setText("Fizz");
    b->chkDisable->setChecked(true);
    b->Command5->click();
    // Disabling has no flag of its own in the slot. It moves the to date to 31-Dec-2000, before
    // the from date of 01-Jan-2021, so no day falls within the range.
    EXPECT_EQ(b->entries()[0][4], "31-Dec-2000");

    // Cola moves down one; then the first two rows are copied and pasted at the end.
    clickCell(b, 1, 1);
    b->UpDown1Down->click();
    ASSERT_EQ(ads(b), QStringList({ "Alpha.ad", "Cola.ad", "Beta.ad" }));
    // Drags upwards, from the second row to the first; model rows count from 0 here. The copy must
    // still come out in grid order, Alpha before Cola.
    press(b->FlexGrid1, b->FlexGrid1->model()->index(1, 1), QEvent::MouseButtonPress);
    press(b->FlexGrid1, b->FlexGrid1->model()->index(0, 1), QEvent::MouseButtonRelease);
    b->cmdCopy->click();
    b->cmdPaste->click();
    ASSERT_EQ(ads(b), QStringList({ "Alpha.ad", "Cola.ad", "Beta.ad", "Alpha.ad", "Cola.ad" }));
    EXPECT_EQ(b->lblChanged->text(), "1");

    b->cmdSave->click();
    EXPECT_EQ(b->lblChanged->text(), "0");
    const QString from = AdDates::text(today.addDays(-1));
    const QString to = AdDates::text(today.addDays(30));
    const QStringList alpha { "Alpha.ad", "01-Jan-2021", aYearOn, "0001", "", "Corner Shop", "paid" };
    const QStringList cola { "Cola.ad", "01-Jan-2021", "31-Dec-2000", "0001", "", "Fizz", "" };
    const QStringList beta { "Beta.ad", from, to, "0001", "10:15:00", "", "" };
    // The file is one zeroed block and five slots, 6 * 1072 = 6432 bytes. The pasted rows carry
    // numbers 4 and 5, so numbering follows the position in the grid and not the row copied.
    const QByteArray expected = QByteArray(1072, '\0') + slot(1, alpha, 1501, 12) + slot(2, cola, 0, 0)
        + slot(3, beta, 0, 0) + slot(4, alpha, 1501, 12) + slot(5, cola, 0, 0);
    EXPECT_EQ(read("scripts/Week.sc"), expected);
    QString refresh;
    ProfileFile::getString(CurrentIniPath, "General", "RefreshScrolls", 8, &refresh);
    EXPECT_EQ(refresh, "0");

    // Read back through the chooser into a fresh builder.
    const QList<QStringList> saved = b->entries();
    Forms::unload("frmMakeScript");
    frmScriptsForEdit* w = chooser();
    // Naming Week.sc as the group on air makes Form_Activate select it, so Command1 has a group to
    // open.
    Settings.scroll.ScrollFileForSession = "Week.sc";
    w->Form_Activate();
    w->Command1->click();
    b = builder();
    ASSERT_NE(b, nullptr);
    EXPECT_TRUE(b->isVisible());
    EXPECT_EQ(b->lblSeqFile->text(), "Week");
    EXPECT_EQ(b->Label5->text(), "Week.sc");
    // The amounts are whole numbers in the file, so they come back rounded, and a blank one comes
    // back as 0. The other columns must survive unchanged.
    QList<QStringList> expectedRows = saved;
    expectedRows[0][7] = "1501";
    expectedRows[0][8] = "12";
    expectedRows[3][7] = "1501";
    expectedRows[3][8] = "12";
    expectedRows[1][7] = expectedRows[1][8] = expectedRows[2][7] = expectedRows[2][8] = "0";
    expectedRows[4][7] = expectedRows[4][8] = "0";
    EXPECT_EQ(b->entries(), expectedRows);
    // Green marks a row whose dates include today, red one whose dates do not.
    const QColor red(255, 0, 0), green(128, 255, 128);
    for (int row = 1; row <= 5; ++row) {
        const bool due = row != 2 && row != 5; // Cola is disabled
        EXPECT_EQ(background(b, row, 0), due ? green : red) << row;
    }
    EXPECT_EQ(b->lblChanged->text(), "0");
}

TEST_F(MakeScriptTest, MakeNewAndOpenNeverCarryRowsFromAnotherGroup)
{
    writeAd("Alpha.ad");
    frmMakeScript* b = newGroup("First");
    clickAd(b, "Alpha.ad");
    b->cmdAdd->click();
    // The ad stays chosen after the first add, so a second click adds it again; a group may hold
    // the same ad twice.
    b->cmdAdd->click();
    b->cmdSave->click();
    write("scripts/Empty.sc", {});

    // Saved: a new group starts empty at once.
    b = newGroup("Second");
    EXPECT_EQ(b->entryCount(), 0);
    EXPECT_EQ(b->lblSeqFile->text(), "Second");

    // Unsaved edits: the chooser asks first; the grid stays until Yes.
    clickAd(b, "Alpha.ad");
    b->cmdAdd->click();
    // The question is still pending when newGroup returns, so b is the builder with the Second
    // group and its one unsaved row.
    b = newGroup("Third");
    EXPECT_EQ(DialogHost::lastYesNo().code, "NG");
    EXPECT_EQ(b->lblSeqFile->text(), "Second");
    EXPECT_EQ(b->entryCount(), 1);
    qint32 yes = 6;
    ReplyRoutes::runYesNo("NG", yes);
    EXPECT_EQ(b->lblSeqFile->text(), "Third");
    EXPECT_EQ(b->entryCount(), 0);
    // The cleared change mark lets the opens below go ahead without another question.
    EXPECT_EQ(b->lblChanged->text(), "0");

    // Open reads the group alone: an empty group after a full one is empty.
    frmScriptsForEdit* w = chooser();
    ASSERT_TRUE(w->File1->select("First.sc"));
    w->File1_Click();
    w->Command1->click();
    EXPECT_EQ(b->entryCount(), 2);
    ASSERT_TRUE(w->File1->select("Empty.sc"));
    w->File1_Click();
    w->Command1->click();
    EXPECT_EQ(b->entryCount(), 0);
    EXPECT_EQ(b->lblSeqFile->text(), "Empty");
}

TEST_F(MakeScriptTest, ChooserDeletesAskingFirstAndExitShowsTheScrollsOnTheSecondScreen)
{
    write("scripts/Old.sc", {});
    frmScriptsForEdit* w = chooser();
    // An empty Label4 is enough to make both buttons refuse, although Old.sc is there to be
    // chosen.
    w->Label4->clear();
    for (QPushButton* needsSelection : { w->Command1, w->Command8 }) {
        MessageSink::clear();
        needsSelection->click();
        EXPECT_EQ(MessageSink::shown(), QStringList("Please select a Group file below..."));
    }
    // Activating the form again restores the selection cleared above, so the delete has a name to
    // ask about.
    w->Form_Activate();
    w->Command8->click();
    EXPECT_EQ(DialogHost::lastYesNo().text, "Delete Old.sc ?");
    EXPECT_EQ(DialogHost::lastYesNo().code, "2");
    qint32 yes = 6;
    ReplyRoutes::runYesNo("2", yes);
    EXPECT_FALSE(exists("scripts/Old.sc"));
    EXPECT_EQ(w->File1->count(), 0);
    EXPECT_EQ(w->Label4->text(), "Old.sc");

    // Yes removes the group the question named, though another was chosen meanwhile.
    write("scripts/Old.sc", {});
    write("scripts/Keep.sc", {});
    w->Form_Activate();
    ASSERT_TRUE(w->File1->select("Old.sc"));
    w->Command8->click();
    w->File1->select("Keep.sc");
    ReplyRoutes::runYesNo("2", yes);
    EXPECT_FALSE(exists("scripts/Old.sc"));
    EXPECT_TRUE(exists("scripts/Keep.sc"));
    EXPECT_EQ(w->Label4->text(), "Keep.sc");

    auto recorder = std::make_unique<ScrollBandRecorder>();
    // The install call takes ownership of the recorder, so this plain pointer is kept to set its
    // state and read its count while the link is installed.
    ScrollBandRecorder* band = recorder.get();
    Links::install<ScrollBandLink>(std::move(recorder));
    struct Case {
        int outputWindowActive;
        int scrollState;
        int shown;
    };
    // The scrolls are shown when the output window is active and the scroll state is 1; each of
    // the first two cases fails one of these conditions.
    for (const Case c : { Case { 0, 1, 0 }, Case { -1, 2, 0 }, Case { -1, 1, 1 } }) {
        band->shown = 0;
        band->state = c.scrollState;
        Session.OutputWindowActive = qint16(c.outputWindowActive);
        chooser()->Command3->click();
        // Deferred deletion needs an event loop, and none runs here. Sending the events by hand
        // destroys the closed form before the lookup below, and the next round gets a fresh one.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(band->shown, c.shown) << c.outputWindowActive << " " << c.scrollState;
        EXPECT_EQ(Forms::find("frmScriptsForEdit"), nullptr);
    }
}

TEST_F(MakeScriptTest, TheMovieEditionOpensThePainterFromTheChooser)
{
    // The edition is set before the chooser is requested, because the visibility of Command9
    // depends on it.
    App.EditionNews = 0;
    App.EditionMovie = 1;
    frmScriptsForEdit* w = chooser();
    EXPECT_TRUE(w->Command9->isVisible());
    w->Command9->click();
    QWidget* painter = Forms::find("frmPainter");
    ASSERT_NE(painter, nullptr);
    EXPECT_TRUE(painter->isVisible());
    EXPECT_EQ(painter->windowTitle(), "Pellior 3 - Painter");
}
