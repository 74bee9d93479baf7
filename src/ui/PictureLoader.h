#pragma once

#include <QtGlobal>

class QImage;
class QString;

namespace modGDIPlusResize {

// Loads a picture file (any format the image plugins read, TGA included) as
// a picture of width x height pixels over `backColour` (0x00BBGGRR), smoothly
// scaled: stretched to the whole picture, or with `keepAspect` fitted into it
// from the top-left corner, the rest left in the background colour.
// A width or height of -1 takes the file's own size for both; the caller's
// variables then hold the size used. A file that cannot be read raises
// error 999 "Error loading picture " and the path as given.
QImage LoadPictureResized(
    const QString& path, qint32& width, qint32& height, quint32 backColour, bool keepAspect);

}
