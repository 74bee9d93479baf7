// A list as the movie wizard writes it, its files in a subfolder of the
// category folder, goes on air with its instructions; a name that leads out
// of the folder is refused once and the queue goes on, and the missing-media
// report at Start judges the entries alike. The whole program on the real
// player, in real time.
#include "ProgramFixture.h"
#include "core/PlaylistFile.h"
#include "core/Settings.h"
#include "core/frmMain.h"
#include "media/CadmerPlayer.h"
#include "platform/DiagnosticLog.h"
#include "platform/FileWriteQueue.h"
#include "platform/MessageSink.h"
#include "platform/ProfileFile.h"
#include "playlist/frmMovieData.h"
#include "support/ServeUntil.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

// The diagnostic log in a state folder of the test's own.
class SubfolderEntriesOnAir : public ProgramFixture {
protected:
    SubfolderEntriesOnAir()
        : m_oldState(qgetenv("XDG_STATE_HOME"))
    {
        qputenv("XDG_STATE_HOME", m_state.path().toUtf8());
        DiagnosticLog::install();
    }
    ~SubfolderEntriesOnAir() override
    {
        DiagnosticLog::uninstall();
        qputenv("XDG_STATE_HOME", m_oldState);
    }

    // A clip moved from the category folder to `relative` below C:\Media, named by `file`.
    PlaylistEntry placeAt(const QString& relative, const QString& file, int seconds)
    {
        PlaylistEntry e = place({ "clip.mp4", seconds });
        const QString media = drives.drive('C') + "/Media/";
        QDir().mkpath(QFileInfo(media + relative).path());
        EXPECT_TRUE(QFile::rename(media + "Movies/clip.mp4", media + relative)) << relative.toStdString();
        e.File = file;
        return e;
    }
    // The media lines of the day's play log, each the entry's File.
    QStringList playLogEntries() const
    {
        FileWriteQueue::drain();
        QStringList files;
        for (const QFileInfo& log : QDir(data("playLogs")).entryInfoList({ "*.txt" }, QDir::Files)) {
            static const QRegularExpression line("^MVL - .*  -  (.*) - ");
            for (const QString& text :
                QString::fromLatin1(TempDrives::readFile(log.filePath())).split("\r\n")) {
                const QRegularExpressionMatch match = line.match(text);
                if (match.hasMatch()) files << match.captured(1);
            }
        }
        return files;
    }
    QStringList diagnosticLines(const QString& text) const
    {
        return QString::fromUtf8(TempDrives::readFile(DiagnosticLog::filePath())).split('\n').filter(text);
    }
    static int greenPixels(const QImage& frame, QRect area)
    {
        int count = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x) {
                const QRgb p = frame.pixel(x, y);
                count += qGreen(p) > 200 && qRed(p) < 80 && qBlue(p) < 80;
            }
        return count;
    }

private:
    QTemporaryDir m_state;
    QByteArray m_oldState;
};

}

TEST_F(SubfolderEntriesOnAir, WizardEntriesPlayWithTheirInstructionsAndANameLeadingOutIsRefusedOnce)
{
    const QList<PlaylistEntry> entries { placeAt("Movies/Drama/Alpha.mp4", "Drama\\Alpha.mp4", 4),
        placeAt("outside.mp4", "..\\outside.mp4", 2), placeAt("Movies/Drama/Beta.mp4", "Drama\\Beta.mp4", 2),
        placeAt("Movies/last.mp4", "last.mp4", 2) };
    PlaylistFile::write("C:\\Pellior3\\PlayList.Ref", entries);
    // Logo 1 shows a green picture while Alpha plays, for one play.
    QImage green(40, 30, QImage::Format_RGB32);
    green.fill(Qt::green);
    ASSERT_TRUE(green.save(data("green.bmp")));
    Settings.logos.LogoLeft1 = 20;
    Settings.logos.LogoTop1 = 20;
    const QString instructions = "C:\\Media\\Movies\\Drama\\Alpha.mp4.ini";
    ProfileFile::writeString(instructions, "General", "IC", "100000");
    ProfileFile::writeString(instructions, "General", "LOGO1", "green.bmp");

    // The report at Start lists the one entry playout refuses, and only it.
    frmMain menu;
    frmMain::setReportViewer([](const QString&) { return true; });
    menu.ReportMissingVideos();
    frmMain::setReportViewer({});
    const QStringList reported = QString::fromLatin1(TempDrives::readFile(data("Missing.txt"))).split("\r\n");
    EXPECT_EQ(reported.filter(".mp4").size(), 1) << reported.join('|').toStdString();
    EXPECT_EQ(reported.filter("C:\\Media\\Movies\\..\\outside.mp4 ").size(), 1);

    operatorWindow().SHOWPLAYLIST();
    MessageSink::clear();
    startPlay();
    QStringList opened;
    const auto follow = [&] {
        const QString now = player().MediaInfo();
        if (!now.isEmpty() && (opened.isEmpty() || opened.last() != now)) opened << now;
    };
    ASSERT_TRUE(serveUntil(
        [&] {
            follow();
            return opened.value(0).startsWith("C:\\Media\\Movies\\Drama\\Alpha.mp4");
        },
        5000))
        << opened.join('|').toStdString();
    EXPECT_GT(greenPixels(frame(), QRect(20, 20, 40, 30)), 1000) << "the entry's logo is not on air";
    EXPECT_FALSE(QFile::exists(drives.drive('C') + "/Media/Movies/Drama/Alpha.mp4.ini"))
        << "applied for one play";

    EXPECT_TRUE(serveUntil(
        [&] {
            follow();
            return queued() == 0 && playLogEntries().size() == 3;
        },
        15000))
        << opened.join('|').toStdString();
    EXPECT_EQ(playLogEntries(), QStringList({ "Drama\\Alpha.mp4", "Drama\\Beta.mp4", "last.mp4" }));
    ASSERT_EQ(opened.filter(".mp4").size(), 3) << opened.join('|').toStdString();
    EXPECT_TRUE(opened[1].startsWith("C:\\Media\\Movies\\Drama\\Beta.mp4")) << opened[1].toStdString();
    EXPECT_TRUE(opened[2].startsWith("C:\\Media\\Movies\\last.mp4")) << opened[2].toStdString();
    EXPECT_EQ(MessageSink::shown().filter("outside.mp4"),
        QStringList { "C:\\Media\\Movies\\..\\outside.mp4 used in the playlist lies outside its folder!" });
    EXPECT_EQ(diagnosticLines("outside.mp4").size(), 1)
        << diagnosticLines("outside.mp4").join('|').toStdString();
    stop();
}
