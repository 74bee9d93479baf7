#pragma once

#include <QByteArray>
#include <QList>
#include <QRgb>

// Qt reads GIFs but cannot write them, so the tests write their own: a
// 128-colour palette and 8-bit LZW codes, each pixel a literal code and a
// clear code often enough that the code width never grows. Each frame is
// width x height palette indexes; delays in hundredths of a second.
QByteArray makeGif(int width, int height, const QList<QList<quint8>>& frames, const QList<QRgb>& palette,
    int transparentIndex, int delayCs);
