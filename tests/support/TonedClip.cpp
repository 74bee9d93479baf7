/*
 * Builds a clip in two steps: the stamped pictures go into a file of their own, then ffmpeg copies
 * them beside a generated tone. The clip's name carries id and size, so a later call with the same
 * ones takes the file already there.
 */
#include "TonedClip.h"

#include "StampedClip.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>

// Pitches repeat after five ids: 5 gives 1750 Hz, 6 gives 750 again.
double tonePitch(int id) { return 750 + 250 * ((id - 1) % 5); }

QString makeTonedClip(const QString& folder, int id, QSize size, const QString& suffix)
{
    const QString name = QStringLiteral("toned-%1-%2x%3").arg(id).arg(size.width()).arg(size.height());
    const QString file = folder + '/' + name + '.' + suffix;
    if (QFileInfo::exists(file)) return file;
    const QString pictures = folder + '/' + name + "-pictures.mp4";
    makeStampedClip(pictures, id, TonedClipFrames, size);
    // 0.4 of full scale: two tones that overlap at a change stay clear of clipping.
    const QString tone
        = QStringLiteral("aevalsrc=0.4*sin(2*PI*%1*t)*(lt(t\\,%2)+gte(t\\,%3)):s=48000:c=stereo:d=%4")
              .arg(tonePitch(id))
              .arg(double(ToneEndFrame) / StampedClipRate)
              .arg(double(SecondToneFrame) / StampedClipRate)
              .arg(double(TonedClipFrames) / StampedClipRate);
    // Renamed only once ffmpeg has ended. The suffix stays last because ffmpeg picks the container
    // by it.
    const QString part = file + ".part." + suffix;
    QProcess::execute("ffmpeg",
        { "-v", "error", "-y", "-i", pictures, "-f", "lavfi", "-i", tone, "-map", "0:v", "-map", "1:a",
            "-c:v", "copy", "-c:a", suffix == "mp4" ? "aac" : "pcm_s16le", part });
    QFile::rename(part, file);
    return file;
}
