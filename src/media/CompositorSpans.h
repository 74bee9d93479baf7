#pragma once

#include <QtGlobal>

// What a layer does to one row of the output's pixels (32-bit, premultiplied
// ARGB as QImage holds them), with the results QPainter gives for the same
// drawing to the byte: its rounding of a product by 255 and its constant alpha.
// An opaque picture (RGB32, the players' frames) may leave its alpha bytes
// unset: they are taken as opaque.
namespace CompositorSpans {
// Pixels whose red, green and blue each lie within the tolerance of the key's.
struct ChromaKey {
    quint32 colour = 0; // 0x00RRGGBB, as the pixels hold it
    quint32 tolerance = 0; // the tolerance in each of the three bytes
};
// The key of a colour 0x00BBGGRR; a tolerance of 255 or more keys every pixel.
ChromaKey chromaKey(int colour, int tolerance);

// The constant alpha QPainter applies for an opacity of alpha / 255: 255 is
// none, 0 draws nothing.
int paintedAlpha(int alpha);

// Every pixel of the row is opaque.
bool isOpaque(const quint32* in, int count);

void fill(quint32* out, int count, quint32 pixel);
void copy(const quint32* in, quint32* out, int count);
// The same for an opaque picture.
void copyOpaque(const quint32* in, quint32* out, int count);

// A premultiplied picture over what lies under it, at a constant alpha.
void over(const quint32* in, quint32* out, int count, int alpha);
// An opaque picture mixed with what lies under it at a constant alpha below 255.
void mix(const quint32* in, quint32* out, int count, int alpha);
// The picture's pixels the key leaves over what lies under them, at a constant alpha.
void keyedOver(const quint32* in, quint32* out, int count, ChromaKey key, int alpha, bool opaque);
// The picture with its keyed pixels made transparent.
void keyOut(const quint32* in, quint32* out, int count, ChromaKey key, bool opaque);

// Copies a finished row (its alpha made opaque where `opaque`) past the
// processor's caches: a frame larger than they hold is not read in again only
// to be written over. `endStreaming` makes the rows seen by other threads.
void stream(const quint32* in, quint32* out, int count, bool opaque);
void endStreaming();
}
