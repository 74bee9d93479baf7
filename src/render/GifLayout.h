#pragma once

#include <QByteArray>

// What a GIF's blocks say of it before any frame is decoded: its frames and
// the pixels they take once decoded (each frame is decoded as large as the
// union of the screen and the frame's own rectangle).
struct GifLayout {
    bool isGif = false;
    int frames = 0;
    qint64 pixels = 0; // of all frames together

    static GifLayout of(const QByteArray& bytes);
};
