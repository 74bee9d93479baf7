/*
 * Checks the tag editor on real files in a temporary drive C. A test writes a file, opens the
 * editor on it through Session.TagEditorFile, edits the text boxes and clicks Command2, then
 * compares the file's bytes with a tag built here by hand. Failed writes are provoked by a size
 * limit and by a folder standing in the file's place; both have to end in a message with the
 * window still open.
 */
#include "OperatorToolsFixture.h"
#include "tools/Id3Module.h"
#include "tools/frmTag_editor.h"

#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <csignal>
#include <sys/resource.h>

namespace {
// Builds the 128 bytes of an ID3v1 tag: 3 for "TAG", three fields of 30, 4 for the year, 30 more
// and the genre byte. Text is padded with spaces, not zeros. leftJustified does not cut here, so a
// title over 30 characters or a year over 4 would make the tag too long.
QByteArray tagOf(const char* title, const char* year, quint8 genre)
{
    QByteArray t = QByteArray("TAG") + QByteArray(title).leftJustified(30, ' ') + QByteArray(30, ' ')
        + QByteArray(30, ' ') + QByteArray(year).leftJustified(4, ' ') + QByteArray(30, ' ');
    t.append(char(genre));
    return t;
}

// Files of this process cannot grow past `bytes` while it lives: a write
// beyond fails even for root, whom no permission stops.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_old);
        // Growing a file past the limit raises SIGXFSZ, which ends the process by default.
        // Ignored, it lets the write fail with an error that the editor can report.
        m_oldSignal = std::signal(SIGXFSZ, SIG_IGN);
        // Just the soft limit is lowered. The hard one stays, since a process without privileges
        // could not raise it again in the destructor.
        const rlimit limit { bytes, m_old.rlim_max };
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_oldSignal);
    }

private:
    rlimit m_old {};
    void (*m_oldSignal)(int) = nullptr;
};
}

class TagEditorTest : public OperatorToolsFixture {
protected:
    QString local(const char* name) const { return drives.drive('C') + "/Media/Movies/" + name; }
    QByteArray bytesOf(const char* name) const
    {
        // A file that cannot be opened reads as empty, the same as an empty file.
        QFile f(local(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Opens the editor on a file of the movie folder. The path has to be in Session before the
    // window is shown, and a window left by an earlier case is unloaded first so that each case
    // starts with a new one.
    frmTag_editor* open(const char* name)
    {
        Session.TagEditorFile = QString("C:\\Media\\Movies\\") + name;
        Forms::unload("frmTag_editor");
        Forms::show("frmTag_editor");
        return Forms::find<frmTag_editor>("frmTag_editor");
    }
};

TEST_F(TagEditorTest, SavingAppendsOrOverwritesOnlyTheTagAndKeepsTheGenre)
{
    struct Case {
        const char* name;
        QByteArray body; // the file before the tag
        QByteArray oldTag; // empty: none
        const char* shownTitle;
        quint8 keptGenre;
    };
    const QByteArray media(300, 'm');
    // The third file begins with "TAG" but has 14 bytes, too few for a tag: it counts as media and
    // must survive in front of the new tag.
    const Case cases[] = {
        { "plain.mpg", media, {}, "", 0 },
        { "tagged.mpg", media, tagOf("Old Title", "1999", 17), "Old Title", 17 },
        { "short.mpg", QByteArray("TAG short file"), {}, "", 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDrives::writeFile(local(c.name), c.body + c.oldTag);
        frmTag_editor* w = open(c.name);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->Text8->text(), QString("C:\\Media\\Movies\\") + c.name);
        EXPECT_EQ(w->Text1->text(), c.shownTitle);
        EXPECT_EQ(w->Text4->text(), c.oldTag.isEmpty() ? "" : "1999");
        w->Text1->setText("New Film");
        w->Text4->setText("99");
        w->Command2->click();
        EXPECT_TRUE(MessageSink::shown().isEmpty());
        // plain.mpg grows from 300 to 428 bytes, tagged.mpg stays at 428 with genre 17 kept, and
        // short.mpg goes from 14 to 142.
        EXPECT_EQ(bytesOf(c.name), c.body + tagOf("New Film", "99", c.keptGenre));
        const Id3Tag read = Id3Module::ReadTag(QString("C:\\Media\\Movies\\") + c.name);
        // The year field is 4 wide, so "99" is stored with two spaces behind it.
        EXPECT_EQ(read.Year.trimmed(), "99");
        EXPECT_EQ(read.Genre, c.keptGenre);
    }
}

TEST_F(TagEditorTest, AFileThatCannotBeWrittenSaysSoAndKeepsItsPermissions)
{
    TempDrives::writeFile(local("locked.mpg"), QByteArray(200, 'm'));
    QFile::setPermissions(local("locked.mpg"), QFile::ReadOwner);
    frmTag_editor* w = open("locked.mpg");
    w->Text1->setText("Title");
    {
        // The file already has 200 bytes, so the first byte of an appended tag would pass the
        // limit. The block ends the limit before the checks, as it holds for the whole process.
        const FileSizeLimit noGrowth(200); // as root, the write itself fails
        w->Command2->click();
    }
    EXPECT_EQ(MessageSink::shown(), QStringList { "File is Write Protected" });
    EXPECT_NE(Forms::find("frmTag_editor"), nullptr);
    EXPECT_EQ(w->Text1->text(), "Title");
    // The mode bits; the "user" ones say what this user may do, and root may write.
    const auto userBits = QFile::ReadUser | QFile::WriteUser | QFile::ExeUser;
    EXPECT_EQ(QFile::permissions(local("locked.mpg")) & ~userBits, QFile::ReadOwner);
    EXPECT_EQ(bytesOf("locked.mpg").size(), 200);
}

TEST_F(TagEditorTest, AFolderInPlaceOfTheFileCannotBeWritten)
{
    QDir(drives.drive('C')).mkpath("Media/Movies/folder.mpg");
    frmTag_editor* w = open("folder.mpg");
    MessageSink::clear();
    // A disabled button ignores click(), so it is enabled by hand to reach the write whatever
    // state the window opened in.
    w->Command2->setEnabled(true);
    w->Command2->click();
    EXPECT_EQ(MessageSink::shown(), QStringList { "File is Write Protected" });
    EXPECT_NE(Forms::find("frmTag_editor"), nullptr);
}

TEST_F(TagEditorTest, KeyQOpensTheEditorForTheRowsMediaFile)
{
    TempDrives::writeFile(local("Alpha.mpg"), QByteArray(10, 'm') + tagOf("Alpha", "2020", 1));
    addRow({ "", "LIVE", "60", "97" });
    // The spaces around the name are part of the test: the editor must open the trimmed path. The
    // LIVE row above names no media file, and Q opens nothing there.
    addRow({ "", " Alpha.mpg ", "60", "1" });
    selectRow(1);
    QKeyEvent q(QEvent::KeyPress, Qt::Key_Q, Qt::NoModifier, "q");
    QCoreApplication::sendEvent(window().FlexG, &q);
    EXPECT_EQ(Forms::find("frmTag_editor"), nullptr);
    selectRow(2);
    QCoreApplication::sendEvent(window().FlexG, &q);
    auto* w = Forms::find<frmTag_editor>("frmTag_editor");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->Text8->text(), "C:\\Media\\Movies\\Alpha.mpg");
    EXPECT_EQ(w->Text1->text(), "Alpha");
}
