#include "BenchClip.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

QString benchClip(const QString& size, int seconds)
{
    const QString folder = QDir::tempPath() + "/pellior-bench";
    QDir().mkpath(folder);
    const QString file = folder + QStringLiteral("/clip-%1-%2.mp4").arg(size).arg(seconds);
    if (QFileInfo::exists(file)) return file;
    QProcess::execute("ffmpeg",
        { "-v", "error", "-y", "-f", "lavfi", "-i",
            QStringLiteral("testsrc2=size=%1:rate=25:duration=%2").arg(size).arg(seconds), "-f", "lavfi",
            "-i", QStringLiteral("sine=frequency=440:duration=%1").arg(seconds), "-c:v", "libx264", "-preset",
            "ultrafast", "-pix_fmt", "yuv420p", "-c:a", "aac", "-shortest", file + ".part.mp4" });
    QFile::rename(file + ".part.mp4", file);
    return file;
}
