// "Open" in the graphic picker, and the other buttons that open a folder, on
// a computer whose desktop opener is missing or finds no program: the
// operator reads one message saying so, the log gets one line, and the
// opener's own error lines go nowhere.
#include "ProgramFixture.h"
#include "ads/frmMakeAds.h"
#include "ads/frmSelectAdPath.h"
#include "core/AppGlobals.h"
#include "core/Forms.h"
#include "platform/MessageSink.h"
#include "platform/WinPath.h"
#include "schedule/FolderOpener.h"
#include "support/LoggedLines.h"
#include "support/ServeUntil.h"
#include "support/WindowCheck.h"
#include "ui/frmMsgBox.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMouseEvent>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <cstdio>
#include <unistd.h>

namespace {

class OpenWithoutAnOpener : public ProgramFixture {
protected:
    OpenWithoutAnOpener()
        : m_path(qgetenv("PATH"))
    {
        // Only the test's own programs are on the path.
        qputenv("PATH", bin.path().toLocal8Bit());
        QDir().mkpath(data("Images"));
    }
    ~OpenWithoutAnOpener() override { qputenv("PATH", m_path); }

    // An xdg-open of the test's, a shell script body.
    void opener(const QByteArray& body) const
    {
        const QString file = bin.filePath("xdg-open");
        TempDrives::writeFile(file, "#!/bin/sh\n" + body);
        QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    // The Ad Builder's left box opens the picker.
    frmSelectAdPath& picker()
    {
        auto* builder = qobject_cast<frmMakeAds*>(Forms::show(frmMakeAds::WindowName));
        QLabel* box = builder->lblPlacement[0];
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), box->mapToGlobal(QPointF(5, 5)),
            Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(box, &press);
        auto* found = Forms::find<frmSelectAdPath>("frmSelectAdPath");
        if (!found) throw std::runtime_error("no picker");
        return *found;
    }
    QString images() const { return WinPath::toLocal(App.DataFolder + "\\Images"); }
    QString notOpened() const
    {
        return "No program on this computer could open " + images()
            + "...\rOpen it with the file manager yourself";
    }

    QTemporaryDir bin;

private:
    QByteArray m_path;
};

// What the process writes to its standard error while `work` runs.
QByteArray standardErrorOf(const std::function<void()>& work)
{
    QTemporaryDir dir;
    const QByteArray file = QFile::encodeName(dir.filePath("stderr"));
    std::fflush(stderr);
    const int kept = ::dup(2);
    std::FILE* capture = std::fopen(file.constData(), "w");
    ::dup2(::fileno(capture), 2);
    work();
    std::fflush(stderr);
    ::dup2(kept, 2);
    ::close(kept);
    std::fclose(capture);
    QFile read(QString::fromLocal8Bit(file));
    return read.open(QIODevice::ReadOnly) ? read.readAll() : QByteArray();
}

}

TEST_F(OpenWithoutAnOpener, NoOpenerOnThePathIsToldOnce)
{
    frmSelectAdPath& window = picker();
    LoggedLines log;
    MessageSink::clear();
    window.Command5->click();
    EXPECT_EQ(MessageSink::shown(), QStringList { notOpened() });
    EXPECT_EQ(log.with("could not open").size(), 1);
}

TEST_F(OpenWithoutAnOpener, AnOpenerThatFindsNoProgramIsToldOnceAndItsLinesGoNowhere)
{
    opener("i=1\nwhile [ $i -le 25 ]; do echo \"xdg-open: 882: browser$i: not found\" >&2; i=$((i+1)); done\n"
           "echo \"xdg-open: no method available for opening '$1'\" >&2\nexit 3\n");
    frmSelectAdPath& window = picker();
    LoggedLines log;
    MessageSink::clear();
    const QByteArray written = standardErrorOf([&] {
        window.Command5->click();
        EXPECT_TRUE(serveUntil([] { return !MessageSink::shown().isEmpty(); }));
    });
    EXPECT_EQ(MessageSink::shown(), QStringList { notOpened() });
    EXPECT_FALSE(written.contains("not found")) << written.constData();
    EXPECT_EQ(log.with("could not open").size(), 1);
    WindowCheck::save(window, "frmSelectAdPath-no-opener");
    ASSERT_NE(frmMsgBox::existing(), nullptr);
    WindowCheck::save(*frmMsgBox::existing(), "frmMsgBox-no-opener");

    // The other buttons that open a folder go the same way.
    MessageSink::clear();
    FolderOpener::open("C:\\Pellior3\\PlayLists");
    EXPECT_TRUE(serveUntil([] { return !MessageSink::shown().isEmpty(); }));
    EXPECT_TRUE(MessageSink::shown().value(0).startsWith("No program on this computer could open"));
}

TEST_F(OpenWithoutAnOpener, AnOpenerThatOpensTheFolderSaysNothing)
{
    opener("echo \"$1\" > \"" + QFile::encodeName(bin.filePath("opened")) + "\"\n");
    frmSelectAdPath& window = picker();
    MessageSink::clear();
    window.Command5->click();
    // The opener has ended once the program no longer watches it.
    ASSERT_TRUE(serveUntil([] { return qApp->findChildren<QProcess*>().isEmpty(); }));
    QFile opened(bin.filePath("opened"));
    ASSERT_TRUE(opened.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromLocal8Bit(opened.readAll()).trimmed(), images());
    EXPECT_EQ(MessageSink::shown(), QStringList {});
}
