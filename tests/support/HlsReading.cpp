/*
 * Checks an HLS folder from outside by running command-line tools and by parsing files directly.
 * The playlist and SCTE-35 readers pass through run() to a Python script that prints JSON, and the
 * frame reader passes through it to ffprobe. A failed run gives empty bytes, which each caller
 * turns into an empty or default result, so a test sees a failure as missing data plus a logged
 * warning.
 */
#include "HlsReading.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QProcess>

namespace {

const QString Checker = QStringLiteral(PELLIOR_SOURCE_DIR "/tests/distribution/hls_check.py");
const QString NodeModules = QStringLiteral(PELLIOR_BINARY_DIR "/node/node_modules");

// Blocks for up to 60 seconds. A program that can't start, runs too long or exits with a code
// other than 0 gives an empty array, and the warning is cut to 200 characters of arguments and
// 2000 of error output.
QByteArray run(const QString& program, const QStringList& args)
{
    QProcess process;
    process.start(program, args);
    if (!process.waitForFinished(60000) || process.exitCode() != 0) {
        qWarning().noquote() << program << args.join(u' ').left(200) << "failed:"
                             << QString::fromLocal8Bit(process.readAllStandardError()).left(2000);
        return {};
    }
    return process.readAllStandardOutput();
}

}

namespace HlsReading {

QJsonObject playlists(const QString& folder)
{
    // Debian's python, where Debian's m3u8 is.
    return QJsonDocument::fromJson(run(QStringLiteral("/usr/bin/python3"), { Checker, "playlists", folder })).object();
}

bool scte35ParserInstalled() { return QFileInfo::exists(NodeModules + QStringLiteral("/scte35/build/lib/scte35.js")); }

QJsonArray scte35(const QStringList& hexSections)
{
    if (!scte35ParserInstalled() || hexSections.isEmpty()) return {};
    return QJsonDocument::fromJson(
        run(QStringLiteral("/usr/bin/python3"), QStringList { Checker, "scte35", NodeModules } + hexSections))
        .array();
}

QStringList missingSegments(const QString& folder)
{
    QStringList missing;
    const QDir dir(folder);
    for (const QString& name : dir.entryList({ "*.m3u8" }, QDir::Files)) {
        QFile file(dir.filePath(name));
        if (!file.open(QIODevice::ReadOnly)) continue;
        for (const QByteArray& line : file.readAll().split('\n')) {
            const QString uri = QString::fromUtf8(line.trimmed());
            // Names are resolved against the folder, so tags, blank lines and nested playlists are
            // left out. A missing seg3.ts in live.m3u8 is reported as "live.m3u8:seg3.ts".
            if (uri.isEmpty() || uri.startsWith(u'#') || uri.endsWith(QStringLiteral(".m3u8"))) continue;
            if (!dir.exists(uri)) missing << name + u':' + uri;
        }
    }
    return missing;
}

FirstFrame firstVideoFrame(const QString& segment)
{
    const QByteArray out = run(QStringLiteral("ffprobe"),
        { "-v", "error", "-select_streams", "v:0", "-read_intervals", "%+#1", "-show_entries",
            "frame=key_frame,pts_time", "-of", "csv=p=0", segment });
    // The first line looks like "1,0.080000", giving key true and 0.08 seconds. With fewer than
    // two fields the default stays, with seconds at -1.
    const QList<QByteArray> fields = out.trimmed().split('\n').value(0).split(',');
    FirstFrame frame;
    if (fields.size() < 2) return frame;
    frame.key = fields[0].trimmed() == "1";
    frame.seconds = fields[1].toDouble();
    return frame;
}

QList<QByteArray> cueSections(const QString& segment, int pid)
{
    QFile file(segment);
    QList<QByteArray> sections;
    if (!file.open(QIODevice::ReadOnly)) return sections;
    const QByteArray ts = file.readAll();
    for (qsizetype at = 0; at + 188 <= ts.size(); at += 188) {
        const auto* p = reinterpret_cast<const unsigned char*>(ts.constData() + at);
        // The PID is the low 5 bits of byte 1 followed by byte 2, so 0x41 0xF4 gives 0x1F4. The
        // 0x40 bit marks a packet in which a section begins.
        if (p[0] != 0x47 || (((p[1] & 0x1F) << 8) | p[2]) != pid || !(p[1] & 0x40)) continue;
        const int start = 4 + 1 + p[4];
        // The 12-bit length counts what follows the first 3 bytes: a field of 37 makes a section
        // of 40. One that runs past its packet is left out.
        const int length = 3 + (((p[start + 1] & 0x0F) << 8) | p[start + 2]);
        if (start + length <= 188) sections << QByteArray(reinterpret_cast<const char*>(p + start), length);
    }
    return sections;
}

}
