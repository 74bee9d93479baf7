/*
 * Serves a folder of live HLS through a real nginx and reads it back with ffprobe and curl. The
 * nginx configuration wraps the site file of the source tree, with its port and root replaced, so
 * the rules under test are those of that file. MovingOutput feeds HlsOutput, which writes into the
 * folder while the event loop runs; the tools then ask for playlists and segments over HTTP.
 * Without nginx on the machine the test is skipped.
 */
#include "distribution/HlsOutput.h"

#include "MovingOutput.h"
#include "support/ServeUntil.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The port is given back when the server goes out of scope, so the number is free on return but
// not reserved.
quint16 freeTcpPort()
{
    QTcpServer server;
    server.listen(QHostAddress::LocalHost, 0);
    return server.serverPort();
}

// The site of the sources on nginx of its own: its prefix, a free port, in the foreground, as the test's user.
class Nginx {
public:
    Nginx(const QString& root, quint16 port)
    {
        QFile site(QStringLiteral(PELLIOR_SOURCE_DIR "/scripts/hls-nginx-site.conf"));
        site.open(QIODevice::ReadOnly);
        QString server = QString::fromUtf8(site.readAll());
        // The pattern begins at a line break, so it meets the directive at the head of its own
        // line and puts that line break back.
        server.replace(QRegularExpression("\\n\\s+listen \\d+;"), QStringLiteral("\n    listen 127.0.0.1:%1;").arg(port));
        server.replace(QRegularExpression("\\n\\s+root [^;\\n]+;"), "\n    root " + root + ";");
        // With daemon and master process off, nginx stays the very process that QProcess started,
        // so terminate() in the destructor reaches it. The pid, log and temporary paths all lie
        // under the prefix, which needs no system folders. Both arguments go into one arg() call,
        // so a percent sign in the site's text is not taken for a placeholder.
        const QString conf = QStringLiteral(
            "daemon off;\nmaster_process off;\npid %1/nginx.pid;\nerror_log %1/error.log;\n"
            "events { worker_connections 64; }\nhttp {\n access_log off;\n client_body_temp_path %1/body;\n"
            " proxy_temp_path %1/proxy;\n fastcgi_temp_path %1/fastcgi;\n uwsgi_temp_path %1/uwsgi;\n"
            " scgi_temp_path %1/scgi;\n%2\n}\n")
                                 .arg(m_prefix.path(), server);
        QFile file(m_prefix.filePath("nginx.conf"));
        file.open(QIODevice::WriteOnly);
        file.write(conf.toUtf8());
        file.close();
        m_process.setProcessChannelMode(QProcess::MergedChannels);
        m_process.start("nginx", { "-p", m_prefix.path(), "-c", m_prefix.filePath("nginx.conf") });
        m_process.waitForStarted(5000);
    }
    ~Nginx()
    {
        m_process.terminate();
        if (!m_process.waitForFinished(5000)) m_process.kill();
        m_process.waitForFinished(2000);
    }
    QString log() { return QString::fromUtf8(m_process.readAll()); }

private:
    // Declared before m_process, so the folder is removed after the process object is gone.
    QTemporaryDir m_prefix;
    QProcess m_process;
};

// Blocks until the program ends or 60 s pass, without running the event loop, so MovingOutput's
// timer does not tick meanwhile. Errors follow the normal output in the text returned.
QString run(const QString& program, const QStringList& args)
{
    QProcess process;
    process.start(program, args);
    process.waitForFinished(60000);
    return QString::fromUtf8(process.readAllStandardOutput() + process.readAllStandardError());
}

}

// The README's nginx site serving the folder while the HLS is written:
// ffmpeg reads both renditions through it, the playlists and segments have
// their types, and a temporary file is never served.
TEST(NginxServesHls, PlayersReadEveryRenditionThroughTheSite)
{
    if (QStandardPaths::findExecutable("nginx", { "/usr/sbin", "/usr/bin" }).isEmpty()) GTEST_SKIP() << "no nginx";
    QTemporaryDir folder;
    // QTemporaryDir makes a folder for its owner alone; this lets other users list and enter it
    // too.
    QFile::setPermissions(folder.path(), QFile::permissions(folder.path()) | QFile::ReadOther | QFile::ExeOther);
    const quint16 port = freeTcpPort();
    Nginx nginx(folder.path(), port);
    MovingOutput output;
    HlsOutput hls({ folder.path(), 1, 6, QStringLiteral("180p:400,144p:200") }, nullptr);
    hls.start(output.encoders());
    // Ends as soon as the 144p playlist and three of its segments are on disk, or after 15 s.
    serveUntil([&] { return QFile::exists(folder.filePath("144p.m3u8")) && QDir(folder.path()).entryList({ "144p_*.ts" }).size() >= 3; }, 15000);
    // The temporary file must exist for the check below: a 403 then comes from the site's rule,
    // where a missing file would give 404.
    QFile::copy(folder.filePath("master.m3u8"), folder.filePath(".master.m3u8.tmp"));

    const QString base = QStringLiteral("http://127.0.0.1:%1/").arg(port);
    const QString probed = run("ffprobe", { "-v", "error", "-show_entries", "stream=codec_name,width,height", "-of",
                                              "csv=p=0", base + "master.m3u8" });
    EXPECT_TRUE(probed.contains("h264,320,180")) << probed.toStdString() << nginx.log().toStdString();
    // The 144p rendition keeps the 16:9 shape of the 320x180 source: 144 * 16 / 9 = 256.
    EXPECT_TRUE(probed.contains("h264,256,144")) << probed.toStdString();
    const QString segment = QDir(folder.path()).entryList({ "180p_*.ts" }, QDir::Files, QDir::Name).value(0);
    // With -I curl sends a HEAD request and prints the headers, which is where the type and the
    // caching rule stand.
    const QString playlistHead = run("curl", { "-sI", base + "180p.m3u8" });
    EXPECT_TRUE(playlistHead.contains("application/vnd.apple.mpegurl")) << playlistHead.toStdString();
    EXPECT_TRUE(playlistHead.contains("no-cache")) << playlistHead.toStdString();
    EXPECT_TRUE(run("curl", { "-sI", base + segment }).contains("video/mp2t"));
    EXPECT_TRUE(run("curl", { "-sI", base + ".master.m3u8.tmp" }).startsWith("HTTP/1.1 403"));
    hls.finish(15000);
}
