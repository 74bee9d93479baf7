#include "Compositor.h"

#include <QPaintEngine>
#include <QPainter>
#include <QRegion>
#include <algorithm>
#include <cstdlib>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {
// Layers that lie under the main video while it is keyed: the live background
// and the picture behind a keyed playlist video.
bool isMainBackdrop(int layer) { return layer == 1 || layer == 49; }

QRgb rgbOf(int colour) { return qRgb(colour & 0xff, (colour >> 8) & 0xff, (colour >> 16) & 0xff); }

constexpr int SequencePicturesPerSecond = 25;

// A pixel is keyed when each of its red, green and blue lies within the
// tolerance of the key's: |c - k| <= t, with the bytes' saturating
// differences. Four pixels at a time on the baseline of every x86-64
// processor (about four times what the compiler makes of the plain loop there).
struct ChromaSpan {
    quint32 colour; // 0x00RRGGBB, as the pixels hold it
    quint32 tolerance; // the tolerance in each of the three bytes
};

inline bool isKeyed(quint32 p, ChromaSpan key)
{
    for (int shift = 0; shift < 24; shift += 8) {
        const int c = int(p >> shift & 0xff), k = int(key.colour >> shift & 0xff);
        if (std::abs(c - k) > int(key.tolerance & 0xff)) return false;
    }
    return true;
}

#if defined(__SSE2__)
struct ChromaVectors {
    __m128i colour, tolerance;
    explicit ChromaVectors(ChromaSpan key)
        : colour(_mm_set1_epi32(int(key.colour)))
        , tolerance(_mm_set1_epi32(int(key.tolerance)))
    {
    }
    // All ones in each keyed pixel of the four.
    __m128i keyed(__m128i p) const
    {
        const __m128i difference = _mm_or_si128(_mm_subs_epu8(p, colour), _mm_subs_epu8(colour, p));
        const __m128i beyond = _mm_and_si128(_mm_subs_epu8(difference, tolerance), _mm_set1_epi32(0x00ffffff));
        return _mm_cmpeq_epi32(beyond, _mm_setzero_si128());
    }
};
#endif

// One line of the chroma key: keyed pixels become transparent.
void chromaKeyLine(const quint32* in, quint32* out, int width, ChromaSpan key)
{
    int x = 0;
#if defined(__SSE2__)
    const ChromaVectors vectors(key);
    for (; x + 4 <= width; x += 4) {
        const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + x));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), _mm_andnot_si128(vectors.keyed(p), p));
    }
#endif
    for (; x < width; ++x)
        out[x] = isKeyed(in[x], key) ? 0 : in[x];
}

// The same over what lies under an opaque video: its keyed pixels leave it.
void chromaKeyOverLine(const quint32* in, quint32* out, int width, ChromaSpan key)
{
    int x = 0;
#if defined(__SSE2__)
    const ChromaVectors vectors(key);
    for (; x + 4 <= width; x += 4) {
        const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + x));
        const __m128i under = _mm_loadu_si128(reinterpret_cast<__m128i*>(out + x));
        const __m128i keyed = vectors.keyed(p);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x),
            _mm_or_si128(_mm_and_si128(keyed, under), _mm_andnot_si128(keyed, p)));
    }
#endif
    for (; x < width; ++x)
        if (!isKeyed(in[x], key)) out[x] = in[x];
}

// Copies `count` pixels. A plain vector loop: the C library copies runs this
// long with a string instruction that moves a frame markedly slower on some
// processors (AMD's, among them).
void copyPixels(const quint32* in, quint32* out, size_t count)
{
    size_t x = 0;
#if defined(__SSE2__)
    for (; x + 4 <= count; x += 4)
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + x)));
#endif
    for (; x < count; ++x)
        out[x] = in[x];
}

// The key colour 0x00BBGGRR as pixels hold it; a tolerance of 255 or more keys every pixel.
ChromaSpan chromaSpan(int colour, int tolerance)
{
    const quint32 t = quint32(std::clamp(tolerance, 0, 255));
    return { quint32(rgbOf(colour)) & 0x00ffffffu, t | t << 8 | t << 16 };
}

bool isArgb32(QImage::Format format)
{
    return format == QImage::Format_ARGB32_Premultiplied || format == QImage::Format_RGB32
        || format == QImage::Format_ARGB32;
}
}

const QImage& CompositorLayer::source() const
{
    static const QImage none;
    switch (kind) {
    case Kind::Picture: return picture;
    case Kind::Sequence: return sequence.isEmpty() ? none : sequence.at(sequenceIndex);
    case Kind::Video: return video;
    case Kind::Empty: break;
    }
    return none;
}

void Compositor::setFrameSize(QSize size) { m_frameSize = size.isEmpty() ? QSize(1, 1) : size; }

void Compositor::setRefreshRate(int framesPerSecond) { m_refreshRate = std::max(1, framesPerSecond); }

QRect Compositor::videoRect() const { return m_videoRect.isEmpty() ? QRect(QPoint(), m_frameSize) : m_videoRect; }

void Compositor::setMainChromaKey(int colour, int tolerance)
{
    m_mainChromaColour = colour;
    m_mainChromaTolerance = tolerance;
}

void Compositor::setMainPlace(int layer, bool asLayer)
{
    m_mainPlace = std::max(0, layer);
    m_mainAsLayer = asLayer && m_mainPlace > 0;
}

// A layer with no rectangle of its own leaves the main video in the video rectangle.
QRect Compositor::mainRect() const
{
    const CompositorLayer* layer = m_mainAsLayer ? findLayer(m_mainPlace) : nullptr;
    const QRect video = videoRect();
    if (!layer || (layer->size.width() < 0 && layer->size.height() < 0)) return video;
    const int w = layer->size.width() >= 0 ? layer->size.width() : video.width();
    const int h = layer->size.height() >= 0 ? layer->size.height() : video.height();
    return QRect(qRound(layer->position.x()), qRound(layer->position.y()), w, h);
}

const QImage& Compositor::layerSource(int number) const
{
    static const QImage none;
    if (m_mainAsLayer && number == m_mainPlace) return m_main;
    const CompositorLayer* layer = findLayer(number);
    return layer ? layer->source() : none;
}

const CompositorLayer* Compositor::findLayer(int number) const
{
    const auto it = m_layers.find(number);
    return it == m_layers.end() ? nullptr : &it->second;
}

QRect Compositor::layerRect(const CompositorLayer& layer) const
{
    const QSize own = layer.kind == CompositorLayer::Kind::Video ? layer.videoSize : layer.source().size();
    const double w = layer.size.width() >= 0 ? layer.size.width() : own.width();
    const double h = layer.size.height() >= 0 ? layer.size.height() : own.height();
    return QRect(qRound(layer.position.x()), qRound(layer.position.y()), qRound(w), qRound(h));
}

// A slot that crops or zooms its source shows the centre of the picture: the
// layer's source size taken from the picture scaled to the output frame. A
// size of one pixel (the news bands place their sequences so) shows no part
// anyone means: it is the whole picture, as 0 is.
namespace {
bool cuts(int part, int frame) { return part > 1 && frame > 0 && part != frame; }
}

QRect Compositor::shownPart(const CompositorLayer& layer, QSize picture) const
{
    const auto share = [](int part, int frame, int whole) {
        return cuts(part, frame) ? double(whole) * part / frame : double(whole);
    };
    const double w = share(layer.reference.width(), m_frameSize.width(), picture.width());
    const double h = share(layer.reference.height(), m_frameSize.height(), picture.height());
    const QRect whole(QPoint(), picture);
    return QRect(qRound((picture.width() - w) / 2), qRound((picture.height() - h) / 2), qRound(w), qRound(h))
        .intersected(whole);
}

QSize Compositor::videoRenderSize(const CompositorLayer& layer, QSize rect, QSize own) const
{
    const bool partOnly = cuts(layer.reference.width(), m_frameSize.width())
        || cuts(layer.reference.height(), m_frameSize.height());
    return partOnly && !own.isEmpty() ? own : rect;
}

QImage Compositor::keyed(const QImage& image, int keyColour)
{
    QImage out = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (keyColour < 0 || out.isNull()) return out;
    const QRgb key = rgbOf(keyColour);
    // The sizes are read once: QImage's accessors are calls the loop cannot vectorise over.
    const int width = out.width();
    const int height = out.height();
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < width; ++x)
            if (line[x] == key) line[x] = 0;
    }
    return out;
}

void Compositor::chromaKey(const QImage& source, QImage& target, int colour, int tolerance)
{
    if (target.size() != source.size() || target.format() != QImage::Format_ARGB32_Premultiplied) {
        // Filled whole when made: measured here, a new buffer that the key
        // writes first stays several times slower to write frame after frame.
        target = QImage(source.size(), QImage::Format_ARGB32_Premultiplied);
        target.fill(0);
    }
    // An opaque frame (RGB32, as the players render them) holds the same bytes as a premultiplied one.
    const bool premultipliedBytes
        = source.format() == QImage::Format_ARGB32_Premultiplied || source.format() == QImage::Format_RGB32;
    const QImage& src = premultipliedBytes ? source : source.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const ChromaSpan key = chromaSpan(colour, tolerance);
    const int width = src.width();
    const int height = src.height();
    uchar* const bits = target.bits();
    const qsizetype stride = target.bytesPerLine();
    for (int y = 0; y < height; ++y)
        chromaKeyLine(reinterpret_cast<const quint32*>(src.constScanLine(y)),
            reinterpret_cast<quint32*>(bits + y * stride), width, key);
}

bool Compositor::drawKeyedVideo(
    QPainter& painter, const QImage& video, const QRect& rect, int colour, int tolerance)
{
    QPaintDevice* device = painter.device();
    if (!device || device->devType() != QInternal::Image || rect.size() != video.size()
        || !isArgb32(video.format()) || painter.opacity() < 1.0 || !painter.transform().isIdentity()
        || painter.hasClipping())
        return false;
    QImage& target = *static_cast<QImage*>(device);
    if (target.format() != QImage::Format_ARGB32_Premultiplied) return false;
    const QRect shown = rect.intersected(target.rect());
    if (shown.isEmpty()) return true;
    const ChromaSpan key = chromaSpan(colour, tolerance);
    const int from = shown.left() - rect.left();
    for (int y = shown.top(); y < shown.bottom() + 1; ++y)
        chromaKeyOverLine(reinterpret_cast<const quint32*>(video.constScanLine(y - rect.top())) + from,
            reinterpret_cast<quint32*>(target.scanLine(y)) + shown.left(), shown.width(), key);
    return true;
}

bool Compositor::copyOpaque(QPainter& painter, const QImage& image, const QRect& rect)
{
    QPaintEngine* engine = painter.paintEngine();
    QPaintDevice* device = engine ? engine->paintDevice() : nullptr;
    const QTransform& toDevice = painter.deviceTransform();
    if (!device || device->devType() != QInternal::Image || painter.opacity() < 1.0 || painter.hasClipping()
        || toDevice.type() > QTransform::TxTranslate)
        return false;
    return copyOpaque(*static_cast<QImage*>(device), image,
        rect.translated(qRound(toDevice.dx()), qRound(toDevice.dy())), engine->systemClip());
}

bool Compositor::copyOpaque(QImage& target, const QImage& image, const QRect& onTarget, const QRegion& clip)
{
    if (onTarget.size() != image.size() || image.format() != QImage::Format_RGB32
        || (target.format() != QImage::Format_RGB32 && target.format() != QImage::Format_ARGB32_Premultiplied)
        || target.devicePixelRatio() != 1.0)
        return false;
    // Only where the window may paint, as the painter would.
    const QRect shown = onTarget.intersected(target.rect());
    if (clip.isEmpty() || QRegion(shown).subtracted(clip).isEmpty()) {
        copyPart(target, image, onTarget, shown);
        return true;
    }
    for (const QRect& part : clip.intersected(shown))
        copyPart(target, image, onTarget, part);
    return true;
}

void Compositor::copyPart(QImage& target, const QImage& image, const QRect& onTarget, const QRect& part)
{
    if (part.isEmpty()) return;
    const qsizetype toStride = target.bytesPerLine();
    const qsizetype fromStride = image.bytesPerLine();
    uchar* to = target.bits() + part.top() * toStride + part.left() * 4;
    const uchar* from = image.constBits() + (part.top() - onTarget.top()) * fromStride + (part.left() - onTarget.left()) * 4;
    const size_t width = size_t(part.width());
    // Whole lines of both, one after the other: one run.
    if (qsizetype(width) * 4 == toStride && toStride == fromStride) {
        copyPixels(reinterpret_cast<const quint32*>(from), reinterpret_cast<quint32*>(to), width * part.height());
        return;
    }
    for (int y = 0; y < part.height(); ++y, to += toStride, from += fromStride)
        copyPixels(reinterpret_cast<const quint32*>(from), reinterpret_cast<quint32*>(to), width);
}

const QImage& Compositor::keyedOnce(Keyed& keyed, const QImage& source, int colour, int tolerance)
{
    const qint64 key = source.cacheKey();
    if (keyed.image.isNull() || keyed.sourceKey != key || keyed.colour != colour
        || keyed.tolerance != tolerance) {
        chromaKey(source, keyed.image, colour, tolerance);
        keyed.sourceKey = key;
        keyed.colour = colour;
        keyed.tolerance = tolerance;
    }
    return keyed.image;
}

const QImage& Compositor::keyedSource(int number, const CompositorLayer& layer)
{
    const QImage& source = layer.source();
    if (layer.chromaColour < 0 || layer.chromaTolerance < 0 || source.isNull()) return source;
    return keyedOnce(m_keyed[number], source, layer.chromaColour, layer.chromaTolerance);
}

const QImage& Compositor::compose(Events* events, bool advanceLayers)
{
    // The frame before may still be on a screen: compose into the spare then.
    if (!m_frame.isDetached()) std::swap(m_frame, m_spare);
    if (m_frame.size() != m_frameSize || !m_frame.isDetached())
        m_frame = QImage(m_frameSize, QImage::Format_ARGB32_Premultiplied);
    {
        QPainter painter(&m_frame);
        draw(painter);
    }
    const Events raised = advanceLayers ? advance() : Events();
    if (events) *events = raised;
    return m_frame;
}

void Compositor::draw(QPainter& painter)
{
    // The main video's own key; a main video that stands as a layer has that layer's.
    const bool mainKeyed = !m_mainAsLayer && mainHasKey();
    // Black where the opaque main video does not lie; everywhere under a keyed or layer one.
    QRegion black(QRect(QPoint(), m_frameSize));
    if (!m_main.isNull() && !mainKeyed && !m_mainAsLayer) black -= videoRect();
    for (const QRect& rect : black)
        painter.fillRect(rect, Qt::black);
    auto above = m_layers.begin();
    for (; above != m_layers.end() && above->first < m_mainPlace; ++above)
        drawLayer(painter, above->first, above->second);
    if (mainKeyed) {
        for (auto it = above; it != m_layers.end(); ++it)
            if (isMainBackdrop(it->first)) drawLayer(painter, it->first, it->second);
    }
    drawMain(painter);
    for (; above != m_layers.end(); ++above)
        if (!(mainKeyed && isMainBackdrop(above->first))) drawLayer(painter, above->first, above->second);
}

const QImage* Compositor::videoAlone() const
{
    if (m_main.isNull() || m_mainAsLayer || mainHasKey() || videoRect() != QRect(QPoint(), m_frameSize))
        return nullptr;
    for (const auto& [number, layer] : m_layers)
        if (isDrawn(layer)) return nullptr;
    return &m_main;
}

bool Compositor::drawVideoAlone(QImage& target, const QPoint& origin, const QRegion& clip) const
{
    const QImage* video = videoAlone();
    return video && copyOpaque(target, *video, QRect(origin, m_frameSize), clip);
}

Compositor::Events Compositor::advance()
{
    Events raised;
    for (auto& [number, layer] : m_layers)
        advanceLayer(number, layer, raised);
    return raised;
}

bool Compositor::isAnimating() const
{
    for (const auto& [number, layer] : m_layers) {
        if (layer.moving) return true;
        // A sequence runs to its end; one of a single picture that loops shows just that.
        if (layer.kind == CompositorLayer::Kind::Sequence && !layer.sequence.isEmpty() && !layer.sequenceEnded
            && !(layer.loop && layer.sequence.size() == 1))
            return true;
    }
    return false;
}

void Compositor::drawMain(QPainter& painter)
{
    if (m_main.isNull()) return;
    if (m_mainAsLayer) {
        drawMainAsLayer(painter);
        return;
    }
    const QRect rect = videoRect();
    const bool keyed = mainHasKey();
    if (keyed && drawKeyedVideo(painter, m_main, rect, m_mainChromaColour, m_mainChromaTolerance)) return;
    // The unkeyed video covers what lies under it: copied, not blended.
    if (!keyed && copyOpaque(painter, m_main, rect)) return;
    const QImage& image
        = keyed ? keyedOnce(m_mainKeyed, m_main, m_mainChromaColour, m_mainChromaTolerance) : m_main;
    painter.setCompositionMode(keyed ? QPainter::CompositionMode_SourceOver : QPainter::CompositionMode_Source);
    if (image.size() == rect.size()) painter.drawImage(rect.topLeft(), image);
    else painter.drawImage(rect, image);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
}

void Compositor::drawMainAsLayer(QPainter& painter)
{
    const CompositorLayer* layer = findLayer(m_mainPlace);
    const int alpha = layer ? layer->alpha : 255;
    const QRect rect = mainRect();
    if (alpha <= 0 || rect.isEmpty()) return;
    const bool keyed = layer && layer->chromaColour >= 0 && layer->chromaTolerance >= 0;
    if (keyed && alpha >= 255 && shownPart(*layer, m_main.size()) == m_main.rect()
        && drawKeyedVideo(painter, m_main, rect, layer->chromaColour, layer->chromaTolerance))
        return;
    const QImage& image
        = keyed ? keyedOnce(m_mainKeyed, m_main, layer->chromaColour, layer->chromaTolerance) : m_main;
    paint(painter, image, rect, layer ? shownPart(*layer, image.size()) : image.rect(), alpha);
}

bool Compositor::isDrawn(const CompositorLayer& layer) const
{
    if (layer.isEmpty() || layer.alpha <= 0) return false;
    const QRect rect = layerRect(layer);
    return !rect.isEmpty() && rect.intersects(QRect(QPoint(), m_frameSize));
}

void Compositor::drawLayer(QPainter& painter, int number, const CompositorLayer& layer)
{
    if (!isDrawn(layer)) return;
    const QRect rect = layerRect(layer);
    const bool keyedVideo = layer.kind == CompositorLayer::Kind::Video && layer.chromaColour >= 0
        && layer.chromaTolerance >= 0 && layer.alpha >= 255 && !layer.video.isNull()
        && shownPart(layer, layer.video.size()) == layer.video.rect();
    if (keyedVideo && drawKeyedVideo(painter, layer.video, rect, layer.chromaColour, layer.chromaTolerance)) return;
    const QImage& image = keyedSource(number, layer);
    if (image.isNull()) return;
    paint(painter, image, rect, shownPart(layer, image.size()), layer.alpha);
}

void Compositor::paint(QPainter& painter, const QImage& image, const QRect& rect, const QRect& part, int alpha)
{
    painter.setOpacity(std::min(alpha, 255) / 255.0);
    if (part.size() != image.size()) painter.drawImage(rect, image, part);
    else if (image.size() == rect.size()) painter.drawImage(rect.topLeft(), image);
    else painter.drawImage(rect, image);
    painter.setOpacity(1.0);
}

void Compositor::advanceLayer(int number, CompositorLayer& layer, Events& events)
{
    if (layer.kind == CompositorLayer::Kind::Sequence && !layer.sequence.isEmpty() && !layer.sequenceEnded) {
        ++layer.sequenceTicks;
        const int count = layer.sequence.size();
        int index = int(qint64(layer.sequenceTicks) * SequencePicturesPerSecond / m_refreshRate);
        if (index >= count) {
            if (layer.loop) {
                layer.sequenceTicks = 0;
                index = 0;
            } else {
                // The last picture stays on the layer.
                layer.sequenceEnded = true;
                index = count - 1;
                events.sequenceEnded << number;
            }
        }
        layer.sequenceIndex = index;
    }
    if (layer.moving) {
        layer.position += QPointF(layer.xStep, layer.yStep);
        const QRect rect = layerRect(layer);
        const QSize frame = m_frameSize;
        const bool passed = (layer.xStep < 0 && rect.right() < 0) || (layer.xStep > 0 && rect.left() >= frame.width())
            || (layer.yStep < 0 && rect.bottom() < 0) || (layer.yStep > 0 && rect.top() >= frame.height());
        if (passed) {
            layer.moving = false;
            (layer.xStep != 0 ? events.passEnded : events.scrollEnded) << number;
        }
    }
}
