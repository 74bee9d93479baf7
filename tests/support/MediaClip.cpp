#include "MediaClip.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

bool makeClip(const QString& file, const ClipRecipe& recipe)
{
    if (QFileInfo::exists(file)) return true;
    const QString suffix = QFileInfo(file).suffix();
    const QString part = file + ".part." + suffix;
    QStringList arguments { "-v", "error", "-y" };
    if (!recipe.video.isEmpty()) arguments << "-f" << "lavfi" << "-i" << recipe.video;
    if (recipe.tone) arguments << "-f" << "lavfi" << "-i" << "sine=frequency=440";
    else if (recipe.silentTrack) arguments << "-f" << "lavfi" << "-i" << "anullsrc=r=48000:cl=stereo";
    arguments << "-t" << QString::number(recipe.seconds);
    if (suffix == "mp4")
        arguments << "-c:v" << "libx264" << "-preset" << recipe.preset << "-pix_fmt" << "yuv420p" << "-g" << "50"
                  << "-c:a" << "aac";
    arguments << part;
    if (QProcess::execute("ffmpeg", arguments) != 0) {
        QFile::remove(part);
        return false;
    }
    return QFile::rename(part, file);
}

QString keptClipFolder()
{
    const QString folder = QDir::tempPath() + "/pellior-bench";
    QDir().mkpath(folder);
    return folder;
}

bool makeClipWithSound(const QString& file, const QString& video, const QString& sound, double seconds)
{
    if (QFileInfo::exists(file)) return true;
    const QString part = file + ".part.mp4";
    const QStringList arguments { "-v", "error", "-y", "-f", "lavfi", "-i", video, "-f", "lavfi", "-i", sound,
        "-t", QString::number(seconds), "-c:v", "libx264", "-preset", "ultrafast", "-pix_fmt", "yuv420p", "-g",
        "50", "-c:a", "aac", "-ar", "48000", "-ac", "2", part };
    if (QProcess::execute("ffmpeg", arguments) != 0) {
        QFile::remove(part);
        return false;
    }
    return QFile::rename(part, file);
}
