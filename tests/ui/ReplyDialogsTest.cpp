/*
 * Opens the message, yes/no and input dialogs through the shared helpers, answers them by click or
 * Escape, and compares the replies recorded. A code given on opening selects the operation that
 * ReplyRoutes runs with the answer. Replies run during the click, but a closed dialog is deleted
 * later, so settle() has to run before existing() can be expected to return null. Pointers to a
 * dialog must not be used after that.
 */
#include "DialogTestSupport.h"
#include "platform/MessageSink.h"
#include "platform/RuntimeError.h"
#include "platform/SharedHelpers.h"
#include "ui/SharedDialogs.h"
#include "ui/Twips.h"
#include "ui/frmInputBox.h"
#include "ui/frmMsgBox.h"
#include "ui/frmYesNo.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

// Stand-in reply operations: every call is written down as "code:answer" or "code:text".
struct ReplyDialogs : testing::Test {
    // Filled by the recorders in the order of the replies: "5:7" is code 5 answered with No, "5:6"
    // the same code answered with Yes.
    QStringList calls;

    void SetUp() override
    {
        installSharedDialogs();
        MessageSink::clear();
        // The recorders are installed anew for each test, so an operation that one test replaces
        // does not reach the next. Each lambda holds its own copy of the code, because the loop
        // variable is gone when it runs.
        for (int code = 1; code <= 18; ++code) {
            const QString c = QString::number(code);
            ReplyRoutes::setYesNo(
                c, [this, c](qint32& answer) { calls << c + ":" + QString::number(answer); });
        }
        for (const char* c : { "GN", "FN", "DA", "NA", "ED", "ES", "CD", "EX" }) {
            const QString code = c;
            ReplyRoutes::setInput(code, [this, code](QString& text) { calls << code + ":" + text; });
        }
    }
    void TearDown() override { closeAllWindows(); }
};

}

// Each message is read: the next waits its turn behind the shown one, once
// however often it comes, and OK shows it.
TEST_F(ReplyDialogs, MessagesWaitTheirTurnAndTheLastOkCloses)
{
    // "first" comes again while it is shown and "second" while it waits, so five calls leave three
    // messages to read.
    for (const char* text : { "first", "second", "first", "second", "third" })
        SharedHelpers::ShowMessage(text);
    settle();
    ASSERT_EQ(openCount<frmMsgBox>(), 1);
    frmMsgBox* box = frmMsgBox::existing();
    EXPECT_EQ(box->windowTitle(), "Message!");
    EXPECT_TRUE(box->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(box->size(), QSize(twips(4950), twips(3225)));
    QStringList read;
    // The limit on presses keeps a box that fails to close from hanging the test. Comparing with
    // the first pointer ends the loop once that box is gone.
    for (int press = 0; press < 5 && frmMsgBox::existing() == box; ++press) {
        read << box->lblMsg->text();
        box->cmdOK->click();
        settle();
    }
    EXPECT_EQ(read, (QStringList { "first", "second", "third" }));
    EXPECT_EQ(frmMsgBox::existing(), nullptr);

    // A message repeated with new figures keeps the last place for its newest text.
    for (int n = 0; n <= frmMsgBox::MaxWaiting + 5; ++n)
        SharedHelpers::ShowMessage(QString::number(n));
    // "0" is shown and the texts 1 to MaxWaiting fill the queue. Each later text then replaces the
    // last one waiting, so MaxWaiting itself is lost and MaxWaiting + 5 is read last.
    box = frmMsgBox::existing();
    read.clear();
    // The limit has to stay above MaxWaiting + 1, or the loop stops before the queue is empty.
    for (int press = 0; press < 20 && frmMsgBox::existing() == box; ++press) {
        read << box->lblMsg->text();
        box->cmdOK->click();
        settle();
    }
    // Stops the test here on a wrong count, since the lines below index from the end.
    ASSERT_EQ(read.size(), frmMsgBox::MaxWaiting + 1);
    EXPECT_EQ(read.first(), "0");
    EXPECT_EQ(read[read.size() - 2], QString::number(frmMsgBox::MaxWaiting - 1));
    EXPECT_EQ(read.last(), QString::number(frmMsgBox::MaxWaiting + 5));

    // A text already read is shown again; only the shown and waiting ones count as repeats.
    SharedHelpers::ShowMessage("third");
    pressKey(frmMsgBox::existing(), Qt::Key_Escape);
    settle();
    EXPECT_EQ(frmMsgBox::existing(), nullptr);
}

TEST_F(ReplyDialogs, YesRunsEveryRowWithSixAndNoOnlyTheRowsThatHearIt)
{
    for (int code = 1; code <= 18; ++code) {
        const QString c = QString::number(code);
        // Both answers are given to each code in turn, Yes first, with a new dialog for each
        // question.
        SharedHelpers::ShowYesNo("Caption", "Question?", c);
        frmYesNo::existing()->cmdYes->click();
        settle();
        EXPECT_EQ(frmYesNo::existing(), nullptr) << code;
        SharedHelpers::ShowYesNo("Caption", "Question?", c);
        frmYesNo::existing()->cmdNo->click();
        settle();
    }
    QStringList expected;
    for (int code = 1; code <= 18; ++code)
        expected << QString::number(code) + ":6";
    // Only codes 5 and 6 hear No. Their 7 follows directly after their 6, which makes 20 replies
    // from 36 questions.
    expected.insert(expected.indexOf("5:6") + 1, "5:7");
    expected.insert(expected.indexOf("6:6") + 1, "6:7");
    EXPECT_EQ(calls, expected);
}

TEST_F(ReplyDialogs, EscAnswersNoAndUnknownCodesOnlyClose)
{
    SharedHelpers::ShowYesNo("Save!", "Save as MS Excel Format?", "5");
    // Code 5 is one that hears No, so the Escape can be seen in the recorded calls.
    pressKey(frmYesNo::existing(), Qt::Key_Escape);
    settle();
    EXPECT_EQ(calls, QStringList { "5:7" });
    EXPECT_EQ(frmYesNo::existing(), nullptr);

    // These codes have no operation. The list of calls must stay as the Escape left it.
    for (const char* code : { "0", "19", "x" }) {
        SharedHelpers::ShowYesNo("Caption", "Question?", code);
        frmYesNo::existing()->cmdYes->click();
        settle();
        EXPECT_EQ(frmYesNo::existing(), nullptr);
    }
    EXPECT_EQ(calls, QStringList { "5:7" });
}

TEST_F(ReplyDialogs, NewQuestionReplacesTheOpenOne)
{
    SharedHelpers::ShowYesNo("Delete", "Delete this ad?", "4");
    SharedHelpers::ShowYesNo("Playlist", "Delete this playlist?", "12");
    // Lets the activation happen before the window state and the focus are checked.
    settle();
    ASSERT_EQ(openCount<frmYesNo>(), 1);
    frmYesNo* dialog = frmYesNo::existing();
    EXPECT_EQ(dialog->windowTitle(), "Playlist");
    EXPECT_EQ(dialog->lblInstruction->text(), "Delete this playlist?");
    EXPECT_TRUE(dialog->windowFlags() & Qt::WindowStaysOnTopHint);
    // Activation puts the focus on No.
    EXPECT_TRUE(dialog->isActiveWindow());
    EXPECT_EQ(QApplication::focusWidget(), dialog->cmdNo);
    dialog->cmdYes->click();
    // The one reply goes to code 12: the question about code 4 was replaced and gets no answer at
    // all.
    EXPECT_EQ(calls, QStringList { "12:6" });
}

TEST_F(ReplyDialogs, FailingYesReplyIsReportedWithItsNumberAndTheDialogCloses)
{
    // Replaces the recorder of code 11 with an operation that fails. The error must not escape
    // from the click: the dialog closes, and the text with error number 53 appears both in the
    // sink and in a message box.
    ReplyRoutes::setYesNo("11", [](qint32&) { raiseError(Err::FileNotFound); });
    SharedHelpers::ShowYesNo("Clear", "Entries whose time has passed will be deleted", "11");
    frmYesNo::existing()->cmdYes->click();
    settle();
    EXPECT_EQ(frmYesNo::existing(), nullptr);
    ASSERT_FALSE(MessageSink::shown().isEmpty());
    EXPECT_EQ(MessageSink::shown().back(), "Unknown error YESNO 53");
    EXPECT_EQ(frmMsgBox::existing()->lblMsg->text(), "Unknown error YESNO 53");
}

TEST_F(ReplyDialogs, InputRefusesBlankTextAndDeliversTypedTextUntrimmed)
{
    SharedHelpers::ShowInputBox("New Group", "Enter the group name", "GN");
    frmInputBox* dialog = frmInputBox::existing();
    EXPECT_EQ(dialog->Text1->text(), "");
    for (const char* blank : { "", "    " }) {
        dialog->Text1->setText(blank);
        dialog->cmdOK->click();
        settle();
        // The same pointer after settle() shows that the dialog stayed open, not that a new one
        // took its place.
        ASSERT_EQ(frmInputBox::existing(), dialog);
    }
    EXPECT_TRUE(calls.isEmpty());

    // Blanks are ignored only when deciding whether there is text; the operation receives the text
    // with its spaces.
    dialog->Text1->setText("  a  ");
    dialog->cmdOK->click();
    settle();
    EXPECT_EQ(calls, QStringList { "GN:  a  " });
    EXPECT_EQ(frmInputBox::existing(), nullptr);
}

TEST_F(ReplyDialogs, InputCancelAndEscCallNothingAndAReopenedDialogStartsEmpty)
{
    SharedHelpers::ShowInputBox("Name", "Enter", "FN");
    frmInputBox::existing()->Text1->setText("kept");
    // A second request keeps what was typed.
    SharedHelpers::ShowInputBox("Other", "Enter again", "DA");
    EXPECT_EQ(frmInputBox::existing()->Text1->text(), "kept");
    // The second request changes the instruction of the open dialog but leaves the typed text
    // alone.
    EXPECT_EQ(frmInputBox::existing()->lblInstruction->text(), "Enter again");
    pressKey(frmInputBox::existing(), Qt::Key_Escape);
    settle();
    EXPECT_EQ(frmInputBox::existing(), nullptr);

    SharedHelpers::ShowInputBox("Name", "Enter", "FN");
    // Once closed, the dialog is built again, so nothing typed before comes back.
    EXPECT_EQ(frmInputBox::existing()->Text1->text(), "");
    frmInputBox::existing()->Text1->setText("x");
    frmInputBox::existing()->cmdCancel->click();
    settle();
    EXPECT_TRUE(calls.isEmpty());
}

TEST_F(ReplyDialogs, ExportRowsMoveTheInputUpAndTheirQuestionStaysOpen)
{
    int topAtCall = 0;
    ReplyRoutes::setInput("ES", [&](QString& text) {
        // The position is read inside the operation, while the input dialog still exists; after
        // settle() it is gone.
        topAtCall = frmInputBox::existing()->y();
        calls << "ES:" + text;
        SharedHelpers::ShowYesNo("Save!", "Save as MS Excel Format?", "6");
    });
    SharedHelpers::ShowInputBox("Export", "File name", "ES");
    frmInputBox* input = frmInputBox::existing();
    // Taken before OK, because the click moves the dialog up by 2000 twips before it runs the
    // operation.
    const int top = input->y();
    input->Text1->setText("day1");
    input->cmdOK->click();
    settle();
    EXPECT_EQ(topAtCall, top - twips(2000));
    EXPECT_EQ(calls, QStringList { "ES:day1" });
    EXPECT_EQ(frmInputBox::existing(), nullptr);
    // The question opened by the operation must outlive the input dialog that closes after it.
    ASSERT_NE(frmYesNo::existing(), nullptr);
    EXPECT_EQ(frmYesNo::existing()->lblCode->text(), "6");

    // Rows that ask nothing stay where they are; an unknown code only closes.
    SharedHelpers::ShowInputBox("Extend", "Minutes", "EX");
    const int exTop = frmInputBox::existing()->y();
    // Set while the dialog is already open, yet it is the one that runs: the operation is looked
    // up on OK, not on opening.
    ReplyRoutes::setInput("EX", [&](QString&) { topAtCall = frmInputBox::existing()->y(); });
    frmInputBox::existing()->Text1->setText("5");
    frmInputBox::existing()->cmdOK->click();
    EXPECT_EQ(topAtCall, exTop);
    settle();
    // No operation belongs to this code, so OK has nothing to run and just closes the dialog.
    SharedHelpers::ShowInputBox("?", "?", "ZZ");
    frmInputBox::existing()->Text1->setText("5");
    frmInputBox::existing()->cmdOK->click();
    settle();
    EXPECT_EQ(frmInputBox::existing(), nullptr);
}
