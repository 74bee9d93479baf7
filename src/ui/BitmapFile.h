#pragma once

class QImage;
class QString;

namespace BitmapFile {

// Replaces the bitmap at the local path through a temporary file in its
// folder; raises error 75 when it cannot be written, the old file then kept.
void replace(const QString& localPath, const QImage& picture);

}
