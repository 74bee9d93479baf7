/*
 * Builds ffmpeg argument lists for test clips and runs them, blocking until they finish. For a
 * wanted loudness, makeClip() first has gainToLevel() write and measure a separate WAV, then feeds
 * that file to the final run with a fixed gain. Output goes to a part file that is renamed on
 * success and removed on failure. An existing file is returned as it is, even if the recipe has
 * changed since.
 */
#include "MediaClip.h"

#include "OutsideMeter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStringList>

namespace {

// The first match wins: a given source, then the tone, then silence. Since tone is true by
// default, silentTrack has effect only once tone is switched off.
QString soundSource(const ClipRecipe& recipe)
{
    if (!recipe.sound.isEmpty()) return recipe.sound;
    if (recipe.tone) return QStringLiteral("sine=frequency=440");
    if (recipe.silentTrack) return QStringLiteral("anullsrc=r=48000:cl=stereo");
    return {};
}

bool ffmpeg(const QStringList& arguments) { return QProcess::execute(QStringLiteral("ffmpeg"), arguments) == 0; }

// The sound as a stereo WAV file of its own, measured before it is brought to its level.
std::optional<double> gainToLevel(const ClipRecipe& recipe, const QString& raw)
{
    QStringList arguments { "-v", "error", "-y", "-f", "lavfi", "-i", soundSource(recipe), "-t",
        QString::number(recipe.seconds) };
    if (!recipe.soundFilter.isEmpty()) arguments << "-af" << recipe.soundFilter;
    // In floating point: a gain over full scale later is not clipped on the way.
    if (!ffmpeg(arguments << "-ac" << "2" << "-c:a" << "pcm_f32le" << raw)) return std::nullopt;
    const OutsideMeter::Reading before = OutsideMeter::ffmpeg(raw);
    if (!before.ok) return std::nullopt;
    // The caller must have set lufs. A target of -23 with a reading of -18 gives a gain of -5 dB.
    return *recipe.lufs - before.integrated;
}

}

bool makeClip(const QString& file, const ClipRecipe& recipe)
{
    if (QFileInfo::exists(file)) return true;
    const QString suffix = QFileInfo(file).suffix();
    // The suffix is kept at the end because ffmpeg picks the container from it.
    const QString part = file + ".part." + suffix;
    const QString raw = file + ".unlevelled.wav";
    const QString sound = soundSource(recipe);
    QStringList arguments { "-v", "error", "-y" };
    if (!recipe.video.isEmpty()) arguments << "-f" << "lavfi" << "-i" << recipe.video;
    QStringList soundFilters;
    if (!sound.isEmpty() && recipe.lufs) {
        const std::optional<double> gain = gainToLevel(recipe, raw);
        if (!gain) {
            QFile::remove(raw);
            return false;
        }
        // The WAV already went through soundFilter, so only the gain is added here; adding the
        // filter again would apply it twice.
        arguments << "-i" << raw;
        soundFilters << QStringLiteral("volume=%1dB").arg(*gain, 0, 'f', 3);
    } else if (!sound.isEmpty()) {
        arguments << "-f" << "lavfi" << "-i" << sound;
        if (!recipe.soundFilter.isEmpty()) soundFilters << recipe.soundFilter;
    }
    if (!sound.isEmpty() && recipe.peaks) {
        // Inputs are numbered in the order they were added: with a picture the sound is 1 and the
        // click 2, without one they are 0 and 1.
        const QString soundInput = recipe.video.isEmpty() ? QStringLiteral("0:a") : QStringLiteral("1:a");
        const QString clickInput = recipe.video.isEmpty() ? QStringLiteral("1:a") : QStringLiteral("2:a");
        arguments << "-f" << "lavfi" << "-i"
                  << QStringLiteral("aevalsrc='if(between(mod(t,1),0.5,0.501),2*sin(2*PI*3000*t),0)':s=48000:c=stereo");
        // Without normalize=0 amix would scale its inputs down and spoil the level. The mix ends
        // with the sound, and anull fills the filter's place when there is none.
        arguments << "-filter_complex"
                  << QStringLiteral("[%1]%2[s];[s][%3]amix=inputs=2:normalize=0:duration=first[a]")
                         .arg(soundInput, soundFilters.isEmpty() ? QStringLiteral("anull") : soundFilters.join(u','), clickInput);
        // Once a stream is mapped by hand ffmpeg stops choosing streams itself, so the picture
        // must be named as well.
        if (!recipe.video.isEmpty()) arguments << "-map" << "0:v";
        arguments << "-map" << "[a]";
    } else if (!soundFilters.isEmpty()) {
        arguments << "-af" << soundFilters.join(u',');
    }
    arguments << "-t" << QString::number(recipe.seconds);
    if (suffix == "mp4" || suffix == "ts") {
        arguments << "-c:v" << "libx264" << "-preset" << recipe.preset << "-pix_fmt" << "yuv420p" << "-g" << "50"
                  << "-c:a" << "aac";
        if (!recipe.soundBitRate.isEmpty()) arguments << "-b:a" << recipe.soundBitRate;
    }
    arguments << part;
    const bool made = ffmpeg(arguments);
    // The WAV is only a step on the way, so it goes whether or not the run succeeded.
    QFile::remove(raw);
    if (!made) {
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
    // Ends in .mp4 whatever the suffix of the file, so the container is MP4.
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
