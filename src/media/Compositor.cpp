#include "Compositor.h"

#include <QPaintEngine>
#include <QPainter>
#include <QRegion>
#include <algorithm>
#include <climits>

namespace {
// Layers that lie under the main video while it is keyed: the live background
// and the picture behind a keyed playlist video.
bool isMainBackdrop(int layer) { return layer == 1 || layer == 49; }

QRgb rgbOf(int colour) { return qRgb(colour & 0xff, (colour >> 8) & 0xff, (colour >> 16) & 0xff); }

constexpr int SequencePicturesPerSecond = 25;

// The staging slot of the main video; layers stage under their numbers.
constexpr int MainSlot = INT_MIN;

constexpr quint32 Black = 0xff000000u;

// Frames from this size on are larger than a core's share of the caches keeps.
constexpr qsizetype StreamedBytes = 4 << 20;

bool isLaidAsItIs(QImage::Format format)
{
    return format == QImage::Format_ARGB32_Premultiplied || format == QImage::Format_RGB32;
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

void Compositor::setMainFrame(const QImage& frame, bool fresh)
{
    // The frame the layers were laid into, handed again, composes from what
    // was kept of it, however it was placed since: the player's frame itself
    // holds the layers as they were laid.
    if (!fresh && !m_laid.isNull() && frame.constBits() == m_laid.constBits() && frame.size() == m_laid.size()) {
        m_laidOver = m_restored.isNull();
        m_main = m_laidOver ? m_laid : m_restored;
        m_mainFresh = false;
        return;
    }
    forgetLaid();
    m_main = frame;
    m_mainFresh = fresh;
}

void Compositor::forgetLaid()
{
    m_laid = QImage();
    m_restored = QImage();
    m_laidOver = false;
    m_kept = false;
    m_spent = false;
}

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
    // An opaque frame (RGB32, as the players render them) holds a premultiplied one's bytes but for its alpha.
    const QImage& src = isLaidAsItIs(source.format()) ? source : source.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const CompositorSpans::ChromaKey key = CompositorSpans::chromaKey(colour, tolerance);
    const int width = src.width();
    const int height = src.height();
    uchar* const bits = target.bits();
    const qsizetype stride = target.bytesPerLine();
    for (int y = 0; y < height; ++y)
        CompositorSpans::keyOut(reinterpret_cast<const quint32*>(src.constScanLine(y)),
            reinterpret_cast<quint32*>(bits + y * stride), width, key, src.format() == QImage::Format_RGB32);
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
    plan();
    lay(m_frame, QPoint(), QRect(QPoint(), m_frameSize));
    m_laidFrame = QImage();
    const Events raised = advanceLayers ? advance() : Events();
    if (events) *events = raised;
    return m_frame;
}

// A painter on an image (a window's store) that draws as it is, shifted only,
// gets the layers straight into that image; any other gets the composed frame.
void Compositor::draw(QPainter& painter)
{
    QPaintEngine* engine = painter.paintEngine();
    QPaintDevice* device = engine ? engine->paintDevice() : nullptr;
    const QTransform& toDevice = painter.deviceTransform();
    const QPoint origin(qRound(toDevice.dx()), qRound(toDevice.dy()));
    const bool asItIs = device && device->devType() == QInternal::Image && painter.opacity() >= 1.0
        && !painter.hasClipping() && toDevice.type() <= QTransform::TxTranslate
        && QPointF(origin) == QPointF(toDevice.dx(), toDevice.dy())
        && painter.compositionMode() == QPainter::CompositionMode_SourceOver;
    if (asItIs && drawInto(*static_cast<QImage*>(device), origin, engine->systemClip())) return;
    painter.drawImage(0, 0, compose(nullptr, false));
}

bool Compositor::drawInto(QImage& target, const QPoint& origin, const QRegion& clip)
{
    if (!isLaidAsItIs(target.format()) || target.devicePixelRatio() != 1.0) return false;
    const QRect onTarget = QRect(origin, m_frameSize).intersected(target.rect());
    plan();
    for (const QRect& rect : clip.isEmpty() ? QRegion(onTarget) : clip.intersected(onTarget))
        lay(target, origin, rect.translated(-origin));
    return true;
}

bool Compositor::mainFillsFrame() const
{
    return !m_main.isNull() && !m_mainAsLayer && !mainHasKey() && videoRect() == QRect(QPoint(), m_frameSize);
}

const QImage* Compositor::videoAlone() const
{
    // A frame with layers laid into it shows them still.
    if (!mainFillsFrame() || m_laidOver) return nullptr;
    for (const auto& [number, layer] : m_layers)
        if (isDrawn(layer)) return nullptr;
    return &m_main;
}

bool Compositor::mainFrameSpent()
{
    if (!m_laidOver || m_kept) return false;
    plan();
    return m_spent;
}

const QImage* Compositor::layOverMain(bool keepUnder)
{
    if (!m_mainFresh || m_laidOver || !mainFillsFrame() || m_main.size() != m_frameSize
        || m_main.format() != QImage::Format_RGB32)
        return nullptr;
    plan();
    const QRect whole(QPoint(), m_frameSize);
    const auto isMain = [&](const Step& step) {
        return step.bits == m_main.constBits() && step.blend == Step::Blend::Copy && step.rect == whole;
    };
    if (m_steps.empty() || !isMain(m_steps.front())) return nullptr;
    if (!keepUnder) m_laidSteps = m_steps;
    m_steps.erase(m_steps.begin());
    QRegion covered;
    for (const Step& step : m_steps)
        covered += step.rect;
    m_underRects = QList<QRect>(covered.begin(), covered.end());
    // Where each rectangle's next row is kept.
    std::vector<size_t> kept;
    size_t pixels = 0;
    for (const QRect& rect : m_underRects) {
        kept.push_back(pixels);
        pixels += size_t(rect.width()) * size_t(rect.height());
    }
    if (keepUnder) m_underLayers.resize(pixels);
    // The player handed the frame over for this composition: it is written
    // where it lies, not through bits(), which would copy it while the player
    // still holds it.
    uchar* const bits = const_cast<uchar*>(m_main.constBits());
    const qsizetype stride = m_main.bytesPerLine();
    // The region's rectangles lie in bands of rows; each row of a band is
    // taken whole, left to right, so that the frame is read in the order it lies.
    for (qsizetype band = 0; band < m_underRects.size();) {
        qsizetype end = band;
        while (end < m_underRects.size() && m_underRects[end].top() == m_underRects[band].top())
            ++end;
        for (int y = m_underRects[band].top(); y <= m_underRects[band].bottom(); ++y) {
            for (qsizetype i = band; i < end; ++i) {
                const QRect& rect = m_underRects[i];
                quint32* const row = reinterpret_cast<quint32*>(bits + y * stride) + rect.left();
                // Kept as rendered. The layers blend with its colours alone: its
                // alpha bytes, which mpv leaves unset, are read by nobody (the
                // window and the encoders take the frame as opaque).
                if (keepUnder) {
                    CompositorSpans::copy(row, m_underLayers.data() + kept[size_t(i)], rect.width());
                    kept[size_t(i)] += size_t(rect.width());
                }
                layRow(row, y, rect);
            }
        }
        band = end;
    }
    m_laid = m_main;
    m_restored = QImage();
    m_laidOver = true;
    m_kept = keepUnder;
    m_spent = false;
    m_laidFrame = m_main;
    return &m_laidFrame;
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

void Compositor::plan()
{
    if (m_laidOver && (!mainFillsFrame() || m_main.size() != m_frameSize)) {
        // Placed otherwise, it takes the frame as the player rendered it: put
        // back together from what was kept, or else rendered anew.
        if (!m_kept) {
            planLaidAsItIs(true);
            return;
        }
        takeBackMain();
    }
    m_steps.clear();
    for (auto& [slot, staged] : m_staged)
        staged.used = false;
    // The main video's own key; a main video that stands as a layer has that layer's.
    const bool mainKeyed = !m_mainAsLayer && mainHasKey();
    // Black where the opaque main video does not lie; everywhere under a keyed or layer one.
    QRegion black(QRect(QPoint(), m_frameSize));
    if (!m_main.isNull() && !mainKeyed && !m_mainAsLayer) black -= videoRect();
    for (const QRect& rect : black) {
        Step step;
        step.rect = rect;
        m_steps.push_back(step);
    }
    auto above = m_layers.begin();
    for (; above != m_layers.end() && above->first < m_mainPlace; ++above)
        planLayer(above->first, above->second);
    if (mainKeyed) {
        for (auto it = above; it != m_layers.end(); ++it)
            if (isMainBackdrop(it->first)) planLayer(it->first, it->second);
    }
    planMain();
    planUnderLayers();
    for (; above != m_layers.end(); ++above)
        if (!(mainKeyed && isMainBackdrop(above->first))) planLayer(above->first, above->second);
    std::erase_if(m_staged, [](const auto& slot) { return !slot.second.used; });
    dropCoveredSteps();
    if (m_laidOver && !m_kept) planLaidAsItIs(m_steps != m_laidSteps);
}

// The unkeyed video covers what lies under it.
void Compositor::planMain()
{
    if (m_main.isNull()) return;
    if (m_mainAsLayer) {
        planMainAsLayer();
        return;
    }
    const QRect rect = videoRect();
    if (!mainHasKey()) {
        planPicture(MainSlot, m_main, rect, m_main.rect(), 255, nullptr, true);
        return;
    }
    if (rect.size() == m_main.size()) {
        const CompositorSpans::ChromaKey key = CompositorSpans::chromaKey(m_mainChromaColour, m_mainChromaTolerance);
        planPicture(MainSlot, m_main, rect, m_main.rect(), 255, &key);
        return;
    }
    const QImage& image = keyedOnce(m_mainKeyed, m_main, m_mainChromaColour, m_mainChromaTolerance);
    planPicture(MainSlot, image, rect, image.rect(), 255, nullptr);
}

void Compositor::planUnderLayers()
{
    if (!m_laidOver || !m_kept) return;
    const quint32* kept = m_underLayers.data();
    for (const QRect& rect : m_underRects) {
        Step step;
        step.blend = Step::Blend::Copy;
        step.opaque = true;
        step.rect = rect;
        step.bits = reinterpret_cast<const uchar*>(kept);
        step.stride = qsizetype(rect.width()) * 4;
        step.offset = rect.topLeft();
        m_steps.push_back(step);
        kept += rect.width() * rect.height();
    }
}

void Compositor::takeBackMain()
{
    QImage rendered = m_main.copy();
    const quint32* kept = m_underLayers.data();
    for (const QRect& rect : m_underRects)
        for (int y = rect.top(); y <= rect.bottom(); ++y, kept += rect.width())
            CompositorSpans::copy(kept, reinterpret_cast<quint32*>(rendered.scanLine(y)) + rect.left(), rect.width());
    m_restored = rendered;
    m_main = rendered;
    m_laidOver = false;
}

void Compositor::planLaidAsItIs(bool spent)
{
    m_spent = spent;
    m_steps.clear();
    Step black;
    black.rect = QRect(QPoint(), m_frameSize);
    m_steps.push_back(black);
    Step laid;
    laid.blend = Step::Blend::Copy;
    laid.opaque = true;
    laid.rect = black.rect.intersected(m_laid.rect());
    laid.bits = m_laid.constBits();
    laid.stride = m_laid.bytesPerLine();
    laid.sourceKey = m_laid.cacheKey();
    m_steps.push_back(laid);
    dropCoveredSteps();
}

bool Compositor::Step::operator==(const Step& other) const
{
    return blend == other.blend && rect == other.rect && bits == other.bits && stride == other.stride
        && offset == other.offset && alpha == other.alpha && opaque == other.opaque
        && key.colour == other.key.colour && key.tolerance == other.key.tolerance && sourceKey == other.sourceKey;
}

void Compositor::planMainAsLayer()
{
    const CompositorLayer* layer = findLayer(m_mainPlace);
    const int alpha = layer ? layer->alpha : 255;
    const QRect rect = mainRect();
    if (alpha <= 0 || rect.isEmpty()) return;
    const QRect part = layer ? shownPart(*layer, m_main.size()) : m_main.rect();
    if (!layer || layer->chromaColour < 0 || layer->chromaTolerance < 0) {
        planPicture(MainSlot, m_main, rect, part, alpha, nullptr);
        return;
    }
    if (part.size() == rect.size()) {
        const CompositorSpans::ChromaKey key = CompositorSpans::chromaKey(layer->chromaColour, layer->chromaTolerance);
        planPicture(MainSlot, m_main, rect, part, alpha, &key);
        return;
    }
    planPicture(MainSlot, keyedOnce(m_mainKeyed, m_main, layer->chromaColour, layer->chromaTolerance), rect, part, alpha,
        nullptr);
}

bool Compositor::isDrawn(const CompositorLayer& layer) const
{
    if (layer.isEmpty() || layer.alpha <= 0) return false;
    const QRect rect = layerRect(layer);
    return !rect.isEmpty() && rect.intersects(QRect(QPoint(), m_frameSize));
}

// A video changes with every frame: its key is applied as it is laid, where
// it lands unscaled. A picture's keyed copy is kept.
void Compositor::planLayer(int number, const CompositorLayer& layer)
{
    if (!isDrawn(layer)) return;
    const QRect rect = layerRect(layer);
    if (layer.kind == CompositorLayer::Kind::Video && layer.chromaColour >= 0 && layer.chromaTolerance >= 0
        && !layer.video.isNull()) {
        const QRect part = shownPart(layer, layer.video.size());
        if (part.size() == rect.size()) {
            const CompositorSpans::ChromaKey key = CompositorSpans::chromaKey(layer.chromaColour, layer.chromaTolerance);
            planPicture(number, layer.video, rect, part, layer.alpha, &key);
            return;
        }
    }
    const QImage& image = keyedSource(number, layer);
    if (image.isNull()) return;
    planPicture(number, image, rect, shownPart(layer, image.size()), layer.alpha, nullptr);
}

void Compositor::planPicture(int slot, const QImage& image, const QRect& rect, const QRect& part, int alpha,
    const CompositorSpans::ChromaKey* key, bool replaces)
{
    using Blend = Step::Blend;
    const QRect shown = rect.intersected(QRect(QPoint(), m_frameSize));
    const int painted = replaces ? 255 : CompositorSpans::paintedAlpha(alpha);
    if (shown.isEmpty() || image.isNull() || part.isEmpty() || painted <= 0) return;
    // Unscaled pictures of the formats laid as they are are read in place;
    // any other is drawn into its place by QPainter first.
    const bool inPlace = part.size() == rect.size() && isLaidAsItIs(image.format());
    const QImage& source = inPlace ? image : staged(slot, image, rect, part, shown, replaces);
    Step step;
    step.rect = shown;
    step.bits = source.constBits();
    step.stride = source.bytesPerLine();
    step.sourceKey = source.cacheKey();
    step.offset = inPlace ? rect.topLeft() - part.topLeft() : replaces ? QPoint() : shown.topLeft();
    step.alpha = painted;
    step.opaque = image.format() == QImage::Format_RGB32;
    if (key) {
        step.blend = Blend::KeyedOver;
        step.key = *key;
    } else if (replaces || (painted >= 255 && (step.opaque || isOpaqueAllOver(slot, source)))) {
        // A picture opaque all over lands as it is, over it or in its place.
        step.blend = Blend::Copy;
    } else {
        step.blend = step.opaque ? Blend::Mix : Blend::Over;
    }
    m_steps.push_back(step);
}

bool Compositor::isOpaqueAllOver(int slot, const QImage& picture)
{
    if (picture.format() != QImage::Format_ARGB32_Premultiplied) return false;
    auto& [key, opaque] = m_opaque[slot];
    if (key == picture.cacheKey()) return opaque;
    key = picture.cacheKey();
    opaque = true;
    for (int y = 0; opaque && y < picture.height(); ++y)
        opaque = CompositorSpans::isOpaque(reinterpret_cast<const quint32*>(picture.constScanLine(y)), picture.width());
    return opaque;
}

// What a later copy covers whole is not laid: the copy replaces every pixel of it.
void Compositor::dropCoveredSteps()
{
    std::vector<Step> shown;
    shown.reserve(m_steps.size());
    for (size_t i = 0; i < m_steps.size(); ++i) {
        const auto covers = [&](const Step& later) {
            return later.blend == Step::Blend::Copy && later.rect.contains(m_steps[i].rect);
        };
        if (std::none_of(m_steps.begin() + qsizetype(i) + 1, m_steps.end(), covers)) shown.push_back(m_steps[i]);
    }
    m_steps.swap(shown);
}

// QPainter's scaling of a picture does not depend on where its place lies
// on the device, so the part on the frame is scaled once into a picture of
// its own, which is laid as the unscaled ones are. A picture that replaces
// what lies under it is scaled by a path that reckons from the device's
// corner: it is staged on a picture the frame's size.
const QImage& Compositor::staged(
    int slot, const QImage& image, const QRect& rect, const QRect& part, const QRect& shown, bool replaces)
{
    Staged& stage = m_staged[slot];
    stage.used = true;
    if (!stage.image.isNull() && stage.sourceKey == image.cacheKey() && stage.rect == rect && stage.part == part
        && stage.shown == shown && stage.replaces == replaces)
        return stage.image;
    const bool opaque = !replaces && image.format() == QImage::Format_RGB32;
    stage.image = QImage(replaces ? m_frameSize : shown.size(),
        opaque ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied);
    stage.image.fill(0);
    QPainter painter(&stage.image);
    if (replaces) painter.setCompositionMode(QPainter::CompositionMode_Source);
    else painter.translate(-shown.topLeft());
    if (part == image.rect() && part.size() == rect.size()) painter.drawImage(rect.topLeft(), image);
    else if (part == image.rect()) painter.drawImage(rect, image);
    else painter.drawImage(rect, image, part);
    painter.end();
    stage.sourceKey = image.cacheKey();
    stage.rect = rect;
    stage.part = part;
    stage.shown = shown;
    stage.replaces = replaces;
    return stage.image;
}

// Row by row, every step laying its part of the row while the row stays in
// the processor's cache: each pixel of the target is written out once. A
// frame larger than a core's caches is laid a row at a time into a row of its
// own and streamed out from there, so that the target's rows are not read in
// first only to be written over.
void Compositor::lay(QImage& target, QPoint origin, const QRect& area) const
{
    uchar* const bits = target.bits();
    const qsizetype stride = target.bytesPerLine();
    const auto rowAt = [&](int y) {
        return reinterpret_cast<quint32*>(bits + (y + origin.y()) * stride) + origin.x() + area.left();
    };
    if (qsizetype(area.width()) * area.height() * 4 < StreamedBytes) {
        for (int y = area.top(); y <= area.bottom(); ++y)
            layRow(rowAt(y), y, area);
        return;
    }
    thread_local std::vector<quint32> row;
    row.resize(size_t(area.width()));
    for (int y = area.top(); y <= area.bottom(); ++y) {
        if (const Step* copy = soleCopy(y, area)) {
            CompositorSpans::stream(sourceAt(*copy, area.left(), y), rowAt(y), area.width(), copy->opaque);
            continue;
        }
        layRow(row.data(), y, area);
        CompositorSpans::stream(row.data(), rowAt(y), area.width(), false);
    }
    CompositorSpans::endStreaming();
}

const quint32* Compositor::sourceAt(const Step& step, int x, int y)
{
    return reinterpret_cast<const quint32*>(step.bits + (y - step.offset.y()) * step.stride) + (x - step.offset.x());
}

// The copy that alone makes the row's part within the area, if one does.
const Compositor::Step* Compositor::soleCopy(int y, const QRect& area) const
{
    const Step* sole = nullptr;
    for (const Step& step : m_steps) {
        if (y < step.rect.top() || y > step.rect.bottom() || step.rect.right() < area.left()
            || step.rect.left() > area.right())
            continue;
        if (sole) return nullptr;
        sole = &step;
    }
    const bool coversRow = sole && sole->blend == Step::Blend::Copy && sole->rect.left() <= area.left()
        && sole->rect.right() >= area.right();
    return coversRow ? sole : nullptr;
}

// `row` holds the area's part of the row, from its left edge.
void Compositor::layRow(quint32* row, int y, const QRect& area) const
{
    using Blend = Step::Blend;
    for (const Step& step : m_steps) {
        if (y < step.rect.top() || y > step.rect.bottom()) continue;
        const int from = std::max(step.rect.left(), area.left());
        const int to = std::min(step.rect.right(), area.right()) + 1;
        if (from >= to) continue;
        quint32* const out = row + (from - area.left());
        const int count = to - from;
        switch (step.blend) {
        case Blend::Fill: CompositorSpans::fill(out, count, Black); break;
        case Blend::Copy:
            if (step.opaque) CompositorSpans::copyOpaque(sourceAt(step, from, y), out, count);
            else CompositorSpans::copy(sourceAt(step, from, y), out, count);
            break;
        case Blend::Over: CompositorSpans::over(sourceAt(step, from, y), out, count, step.alpha); break;
        case Blend::Mix: CompositorSpans::mix(sourceAt(step, from, y), out, count, step.alpha); break;
        case Blend::KeyedOver:
            CompositorSpans::keyedOver(sourceAt(step, from, y), out, count, step.key, step.alpha, step.opaque);
            break;
        }
    }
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
