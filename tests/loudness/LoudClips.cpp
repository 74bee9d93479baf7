/*
 * Turns a kind of sound, a level and a length into a recipe for makeClip, and returns the clip's
 * path, or an empty string when it could not be made.
 */
#include "LoudClips.h"

#include "support/MediaClip.h"

namespace {

QString nameOf(LoudClips::Sound sound)
{
    switch (sound) {
    case LoudClips::Sound::Tone: return QStringLiteral("tone");
    case LoudClips::Sound::PinkNoise: return QStringLiteral("pink");
    case LoudClips::Sound::PinkWithPeaks: return QStringLiteral("peaks");
    }
    return {};
}

}

namespace LoudClips {

QString make(const QString& folder, double lufs, Sound sound, double seconds)
{
    // Level, kind and length are all in the name, so different clips do not share a file: pink
    // noise at -23 for 6 s is pink-23-6s.mp4.
    const QString file = QStringLiteral("%1/%2-%3-%4s.mp4").arg(folder, nameOf(sound)).arg(-lufs).arg(seconds);
    ClipRecipe recipe;
    recipe.seconds = seconds;
    recipe.sound = sound == Sound::Tone ? QStringLiteral("sine=frequency=1000:sample_rate=48000")
                                        : QStringLiteral("anoisesrc=color=pink:sample_rate=48000:amplitude=0.25:seed=7");
    recipe.lufs = lufs;
    recipe.peaks = sound == Sound::PinkWithPeaks;
    recipe.soundBitRate = QStringLiteral("256k");
    return makeClip(file, recipe) ? file : QString();
}

}
