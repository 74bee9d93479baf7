#include "GifFile.h"

#include <algorithm>

QByteArray makeGif(int width, int height, const QList<QList<quint8>>& frames, const QList<QRgb>& palette,
    int transparentIndex, int delayCs)
{
    QByteArray gif("GIF89a");
    auto u16 = [&](int v) {
        gif += static_cast<char>(v & 0xff);
        gif += static_cast<char>((v >> 8) & 0xff);
    };
    u16(width);
    u16(height);
    gif += char(0xf6); // global table of 128 colours
    gif += char(0);
    gif += char(0);
    for (int i = 0; i < 128; ++i) {
        const QRgb c = i < palette.size() ? palette[i] : 0;
        gif += static_cast<char>(qRed(c));
        gif += static_cast<char>(qGreen(c));
        gif += static_cast<char>(qBlue(c));
    }
    gif += QByteArray("\x21\xff\x0bNETSCAPE2.0\x03\x01\x00\x00\x00", 19);
    for (const QList<quint8>& pixels : frames) {
        gif += QByteArray("\x21\xf9\x04", 3);
        gif += static_cast<char>((1 << 2) | (transparentIndex >= 0 ? 1 : 0));
        u16(delayCs);
        gif += static_cast<char>(std::max(0, transparentIndex));
        gif += char(0);
        gif += char(0x2c);
        u16(0);
        u16(0);
        u16(width);
        u16(height);
        gif += char(0);
        gif += char(7); // minimum code size: clear 128, end 129
        QByteArray codes;
        for (qsizetype i = 0; i < pixels.size(); ++i) {
            if (i % 100 == 0) codes += char(128);
            codes += static_cast<char>(pixels[i]);
        }
        codes += char(129);
        for (qsizetype at = 0; at < codes.size(); at += 255) {
            const QByteArray block = codes.mid(at, 255);
            gif += static_cast<char>(block.size());
            gif += block;
        }
        gif += char(0);
    }
    gif += char(0x3b);
    return gif;
}
