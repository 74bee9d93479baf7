#pragma once

#include <QByteArray>
#include <QColor>
#include <QString>
#include <limits>

// What the Flash stand-in knows of a movie file: the stage size, frame rate
// and frame count of the SWF header, and the background colour the movie
// sets. A file that cannot be read gives a movie of size 0 with one frame
// and no frame rate.
struct FlashMovieInfo {
    bool readable = false;
    double width = 0; // pixels (the header's twips / 20)
    double height = 0;
    double frameRate = 0; // frames per second
    int frameCount = 1;
    QColor background; // invalid when the movie sets none
    // The frames the movie's tags can hold: each frame is shown by a tag of
    // at least two bytes. Unknown (the largest int) for a compressed movie
    // whose end lies past what is read of it.
    qint64 mostFrames = std::numeric_limits<int>::max();

    // A header that claims more frames than the movie holds is damaged.
    bool framesFit() const { return frameCount <= mostFrames; }

    // Flash's own frame rate for a movie whose header gives none.
    static constexpr double DefaultFrameRate = 12;
    // The seconds one pass of the movie takes at its frame rate.
    double passSeconds() const { return frameCount / (frameRate > 0 ? frameRate : DefaultFrameRate); }

    static FlashMovieInfo fromFile(const QString& path);
    static FlashMovieInfo fromBytes(const QByteArray& data);
};
