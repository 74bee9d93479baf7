// What the operator writes reaches air and disk as the program finds it
// again: a breaking-news file longer than the show holds, a day-schedule
// list named like an extension, a wizard opened and left.
#include "ProgramFixture.h"
#include "platform/FileWriteQueue.h"
#include "core/Settings.h"
#include "engine/Links.h"
#include "engine/NewsLink.h"
#include "core/Forms.h"
#include "platform/MessageSink.h"
#include "playlist/frmMovieData.h"
#include "schedule/frmAdWizard.h"
#include "schedule/frmTBPLSave.h"

#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

TEST_F(ProgramFixture, BreakingNewsOfMoreLinesThanTheShowHoldsShowsTheFirstOnes)
{
    QByteArray text;
    for (int i = 1; i <= 102; ++i)
        text += "Line " + QByteArray::number(i) + "\r\n";
    write("BreakingNews.txt", text);
    Settings.news.BnewsSWF = "C:\\Pellior3\\skins\\bn\\frame0001.png";
    queue({ { "Alpha.mp4", 3 } });
    startPlay();
    MessageSink::clear();
    Links::call(&NewsLink::ShowBreakingNews, 1);
    EXPECT_EQ(MessageSink::shown(), QStringList {});
    EXPECT_EQ(Links::call(&NewsLink::BreakingNewsOnAir), 1);
}

TEST_F(ProgramFixture, ADayListNamedLikeAnExtensionIsSavedAsAList)
{
    queue({ { "Alpha.mp4", 3 } });
    frmMovieData& window = operatorWindow();
    auto* saveAs = window.findChild<QPushButton*>("Command37");
    ASSERT_NE(saveAs, nullptr);
    for (const char* name : { "Xref", "Late.ref" }) {
        saveAs->click();
        auto* save = Forms::find<frmTBPLSave>("frmTBPLSave");
        ASSERT_NE(save, nullptr);
        save->Text1->setText(name);
        save->Option1->setChecked(true);
        save->Command1->click();
    }
    // The lists are written behind the window.
    FileWriteQueue::drain();
    const QStringList lists = QDir(data("playlists/movies")).entryList(QDir::Files, QDir::Name);
    EXPECT_EQ(lists, (QStringList { "Late.ref", "Xref.REF" }));
}

TEST_F(ProgramFixture, OpeningAndLeavingTheAdWizardWritesNoDay)
{
    frmMovieData& window = operatorWindow();
    window.Command20->click();
    auto* wizard = Forms::find<frmAdWizard>("frmAdWizard");
    ASSERT_NE(wizard, nullptr);
    wizard->cmdExit->click();
    EXPECT_EQ(QDir(data("playlists")).entryList({ "MV-*" }, QDir::Files), QStringList {});
}
