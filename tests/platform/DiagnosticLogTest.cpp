#include "platform/DiagnosticLog.h"

#include "CadmerTestMedia.h"
#include "platform/Log.h"
#include "platform/MpvPlayer.h"
#include "platform/RuntimeError.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
// A state folder of the test's own for as long as it lives.
class TempStateHome {
public:
    TempStateHome()
        : m_old(qgetenv("XDG_STATE_HOME"))
    {
        qputenv("XDG_STATE_HOME", m_dir.path().toUtf8());
    }
    ~TempStateHome()
    {
        DiagnosticLog::uninstall();
        if (m_old.isEmpty())
            qunsetenv("XDG_STATE_HOME");
        else
            qputenv("XDG_STATE_HOME", m_old);
    }
    QString path() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
    QByteArray m_old;
};

QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
}

TEST(DiagnosticLog, WritesEachMessageWithItsCategoryToTheStateFolder)
{
    TempStateHome state;
    qputenv("XDG_STATE_HOME", "relative/state"); // not absolute: the default stands
    EXPECT_EQ(DiagnosticLog::folder(), QDir::homePath() + "/.local/state/pellior");
    qputenv("XDG_STATE_HOME", state.path().toUtf8());
    EXPECT_EQ(DiagnosticLog::filePath(), state.path() + "/pellior/pellior.log");
    DiagnosticLog::install();
    qCWarning(logEngine) << "the next entry cannot be played";
    qCInfo(logMpv).noquote() << "ffmpeg: decoding error";
    const QByteArray log = contents(DiagnosticLog::filePath());
    EXPECT_TRUE(log.contains(" warning pellior.engine: the next entry cannot be played\n"))
        << log.constData();
    EXPECT_TRUE(log.contains(" info pellior.mpv: ffmpeg: decoding error\n")) << log.constData();
    EXPECT_EQ(log.count('\n'), 2);
}

TEST(DiagnosticLog, RotatesBySizeAndKeepsTheNewestOldFiles)
{
    TempStateHome state;
    DiagnosticLog::install({ .rotateAtBytes = 1000, .keptOldFiles = 3 });
    // Each line is some 100 bytes: ten lines to a file.
    for (int line = 0; line < 55; ++line)
        qCWarning(logPlatform).noquote()
            << QStringLiteral("line %1 ").arg(line, 2, 10, QChar('0')) + QString(40, 'x');
    const QString log = DiagnosticLog::filePath();
    EXPECT_TRUE(QFile::exists(log + ".3"));
    EXPECT_FALSE(QFile::exists(log + ".4"));
    for (const QString& file : { log, log + ".1", log + ".2", log + ".3" })
        EXPECT_LE(QFile(file).size(), 1000) << file.toStdString();
    EXPECT_TRUE(contents(log).contains("line 54 ")) << "the newest lines are in the log itself";
    EXPECT_FALSE(contents(log + ".3").contains("line 00 ")) << "the oldest file went";
    // Every line is in exactly one file, in order from .3 to the log.
    const QByteArray all = contents(log + ".3") + contents(log + ".2") + contents(log + ".1") + contents(log);
    qsizetype at = 0;
    for (int line = 0; line < 55; ++line) {
        const qsizetype found = all.indexOf(QStringLiteral("line %1 ").arg(line, 2, 10, QChar('0')).toUtf8());
        if (found < 0) continue; // rotated away
        EXPECT_GE(found, at);
        at = found;
    }
}

TEST(DiagnosticLog, MpvWarningsAndRefusedCallsReachTheMpvCategory)
{
    TempStateHome state;
    DiagnosticLog::install();
    const QString junk = CadmerTestMedia::instance().path("junk-for-log.mp4");
    QFile file(junk);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a media file");
    file.close();
    MpvPlayer::setGlobalOptions({ { "ao", "null" }, { "no-such-option", "1" } });
    {
        MpvPlayer player;
        EXPECT_THROW(player.load(junk, 0, 0, false, true), RuntimeError);
    }
    CadmerTestMedia::instance().useTestOptions();
    const QByteArray log = contents(DiagnosticLog::filePath());
    EXPECT_TRUE(log.contains("pellior.mpv: set_option no-such-option failed")) << log.constData();
    EXPECT_TRUE(log.contains("critical pellior.mpv: cplayer: Failed to recognize file format"))
        << log.constData();
}
