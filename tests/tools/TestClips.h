#pragma once

#include "platform/MpvPlayer.h"

#include <QProcess>
#include <QString>

// Video clips of a known length made with ffmpeg, and the real player's
// options that make measuring them fast and silent.
namespace TestClips {

inline void useFastPlayer()
{
    MpvPlayer::setGlobalOptions({ { "ao", "null" }, { "untimed", "yes" }, { "ao-null-untimed", "yes" } });
}

// An H.264 clip of `seconds` at `localPath`.
inline void make(const QString& localPath, double seconds)
{
    QProcess::execute(QStringLiteral("ffmpeg"),
        { "-v", "error", "-y", "-f", "lavfi", "-i",
            QStringLiteral("testsrc=size=160x120:rate=25:duration=%1").arg(seconds), "-c:v", "libx264", "-preset",
            "ultrafast", "-pix_fmt", "yuv420p", "-an", "-f", "mp4", localPath });
}

}
