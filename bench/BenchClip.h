#pragma once

#include <QString>

// A testsrc2 clip of `size` ("WxH") at 25 frames a second with a tone, made
// once with ffmpeg in the temporary folder and kept between runs.
QString benchClip(const QString& size, int seconds);
