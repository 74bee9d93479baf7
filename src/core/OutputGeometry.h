#pragma once

#include "core/Edition.h"

#include <QString>

struct AppGlobals;

namespace Geometry {

// The output geometry against the 800 x 600 design size on which every
// overlay position is laid out. Applies the edition's rules to the width read
// from Resolution.ini (0 when nothing was read) and fills the geometry of `g`
// from the width table. A width outside the
// table leaves the scale factors as they were, and so the output size.
void fromWidth(AppGlobals& g, Edition::Kind kind, qint16 readWidth);

// OutputWidth and OutputHeight from the scale factors, rounded half to even.
void computeOutputSize(AppGlobals& g);

// The width held by a Resolution value as read: its first four characters.
qint16 widthOfText(const QString& text);

// The upper-cased pattern of playable media for the edition.
QString mediaFilePattern(Edition::Kind kind);

// The data root: the drive and the edition's folder, or the program folder in
// the stream edition.
QString dataFolder(const Edition::Profile& profile, const QString& drive, const QString& programFolder);

}
