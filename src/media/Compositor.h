#pragma once

#include "media/CompositorSpans.h"

#include <QImage>
#include <QList>
#include <QPointF>
#include <QRect>
#include <map>
#include <vector>

// One numbered layer of the output. Text and window contents arrive as
// pictures; media and capture layers get their newest video frame before each
// composition.
struct CompositorLayer {
    enum class Kind { Empty, Picture, Sequence, Video };

    Kind kind = Kind::Empty;
    QImage picture; // Picture: key colour already applied
    QList<QImage> sequence; // Sequence: its pictures, key colour applied
    bool loop = false;
    int sequenceTicks = 0;
    int sequenceIndex = 0;
    bool sequenceEnded = false;
    QImage video; // Video: the newest frame (opaque, as the players render them)
    QSize videoSize; // Video: the media's own size
    QPointF position;
    QSize size { -1, -1 }; // -1 = the source's own size
    // The part of the picture shown, centred, in output-frame pixels as if the
    // picture filled the frame; 0 or the frame's own size = the whole picture.
    QSize reference;
    int alpha = 255;
    int xStep = 0;
    int yStep = 0;
    bool moving = false; // a moving picture that has not yet passed
    int chromaColour = -1; // 0x00BBGGRR
    int chromaTolerance = -1;
    // The key colour the layer was put up with (-1 none): window contents
    // pushed onto the layer later are keyed with it too.
    int keyColour = -1;
    // The picture as the caller handed it, before its key: a window pushed
    // again with the same contents leaves the keyed picture as it is.
    QImage given;

    // The picture the layer shows now, before its chroma key.
    const QImage& source() const;
    bool isEmpty() const { return kind == Kind::Empty; }
};

// Composes the main video and the layers, in layer order, into the output
// frame; one call to `compose` is one output frame, so moving pictures and
// sequences advance by one step per call. Each output pixel is written once
// a frame, row by row: the layers are laid where they cover it, in order,
// with what QPainter would make of the same drawing to the byte.
class QPainter;
class QRegion;

class Compositor {
public:
    struct Events {
        QList<int> passEnded;
        QList<int> scrollEnded;
        QList<int> sequenceEnded;
    };

    void setFrameSize(QSize size);
    QSize frameSize() const { return m_frameSize; }
    void setRefreshRate(int framesPerSecond);
    // The main video's rectangle; empty = the whole frame.
    void setVideoRect(const QRect& rect) { m_videoRect = rect; }
    QRect videoRect() const;
    // `fresh`: a frame the player rendered for this composition, which nobody
    // has read yet; the layers may be laid straight into it (`layOverMain`).
    void setMainFrame(const QImage& frame, bool fresh = false);
    void setMainChromaKey(int colour, int tolerance);
    // The main video is drawn over the layers numbered below `layer` and under
    // the others (0: under every layer). While `asLayer`, it is that layer's
    // video: it takes the layer's rectangle, source part, opacity and chroma
    // key in place of the video rectangle and its own key.
    void setMainPlace(int layer, bool asLayer);
    int mainPlace() const { return m_mainPlace; }
    bool mainIsLayer() const { return m_mainAsLayer; }
    // Where the main video lands on the output frame.
    QRect mainRect() const;
    // What a layer shows now: the main video for the layer it stands as.
    const QImage& layerSource(int number) const;

    CompositorLayer& layer(int number) { return m_layers[number]; }
    const CompositorLayer* findLayer(int number) const;
    void clearLayer(int number)
    {
        m_layers.erase(number);
        m_keyed.erase(number);
        m_staged.erase(number);
        m_opaque.erase(number);
    }
    // Where a layer lands on the output frame now.
    QRect layerRect(const CompositorLayer& layer) const;
    QRect shownPart(const CompositorLayer& layer, QSize picture) const;
    // The size a layer's video is rendered at to land in `rect`: the rectangle
    // itself, or for a slot that shows part of its source, the source's own
    // size (`own`), so that the part is cut from the source picture and not
    // from one already fitted into the slot.
    QSize videoRenderSize(const CompositorLayer& layer, QSize rect, QSize own) const;

    // Composes the next frame; the events are those raised by this frame.
    // Without `advanceLayers` moving pictures and sequences stay where they are.
    const QImage& compose(Events* events = nullptr, bool advanceLayers = true);
    const QImage& frame() const { return m_laidFrame.isNull() ? m_frame : m_laidFrame; }
    // Lays the layers straight into the fresh main frame where it covers the
    // whole output, opaque and unkeyed: that frame is then the composed frame
    // (returned, and `frame()`), with no copy of it made. With `keepUnder` the
    // pixels under the layers are kept first, so that the same frame composes
    // again as it was rendered: for a frame that may be composed again before
    // the player brings the next (a still, a pause, a held end). Null, and
    // nothing laid, where it cannot; moving pictures stay where they are.
    const QImage* layOverMain(bool keepUnder = true);
    // The main frame is one the layers were laid into without keeping what
    // lay under them, and what it would show now differs from what it shows:
    // composed again it shows what it was laid with, until the player hands
    // over the frame rendered anew.
    bool mainFrameSpent();
    // Draws the output as it stands onto a painter of the frame's size (the
    // window that shows it), leaving every layer where it is.
    void draw(QPainter& painter);
    // Draws the output into `target` (a window's store) with its top left
    // corner at `origin`, within `clip` (empty: anywhere), without a painter;
    // false (nothing drawn) for an image it cannot write (another format, a
    // device pixel ratio).
    bool drawInto(QImage& target, const QPoint& origin, const QRegion& clip);
    // The main video's frame when the output is that alone, opaque over the
    // whole frame; else null.
    const QImage* videoAlone() const;
    // Moves pictures and sequences on by one output frame.
    Events advance();
    // A picture moves or a sequence runs: the output changes with every frame.
    bool isAnimating() const;

    // Key helpers, also used when layers are set: pixels of `keyColour`
    // (exactly) become transparent; the chroma key takes every pixel within
    // `tolerance` of the colour in each of red, green and blue.
    static QImage keyed(const QImage& image, int keyColour);
    static void chromaKey(const QImage& source, QImage& target, int colour, int tolerance);

private:
    // A chroma-keyed picture, kept while its source, colour and tolerance stay.
    struct Keyed {
        qint64 sourceKey = 0;
        int colour = -1;
        int tolerance = -1;
        QImage image;
    };
    // A picture QPainter scaled into its place once, the part of it on the
    // frame, kept while its source and place stay.
    struct Staged {
        qint64 sourceKey = 0;
        QRect rect, part, shown;
        bool replaces = false;
        bool used = false;
        QImage image;
    };
    // What one layer does to the rows of the frame it covers.
    struct Step {
        enum class Blend { Fill, Copy, Over, Mix, KeyedOver };
        Blend blend = Blend::Fill;
        QRect rect; // on the frame
        const uchar* bits = nullptr; // the source's pixels
        qsizetype stride = 0;
        QPoint offset; // where the source's top left corner lands on the frame
        int alpha = 255; // the constant alpha as QPainter applies it
        bool opaque = false; // an opaque picture, whatever its alpha bytes hold
        CompositorSpans::ChromaKey key;
        qint64 sourceKey = 0; // the source picture's cache key: its pixels as they are

        // Lays the same pixels.
        bool operator==(const Step& other) const;
    };

    // The main video lands unkeyed on the whole frame, under the layers above it.
    bool mainFillsFrame() const;
    // The layer puts something on the frame.
    bool isDrawn(const CompositorLayer& layer) const;
    // The main video has a chroma key of its own.
    bool mainHasKey() const { return m_mainChromaColour >= 0 && m_mainChromaTolerance >= 0; }
    // The steps of the frame as the layers stand, bottom first.
    void plan();
    void planLayer(int number, const CompositorLayer& layer);
    void planMain();
    void planMainAsLayer();
    // The main frame's pixels that layers were laid over, back in their places.
    void planUnderLayers();
    // The main frame as the player rendered it, in a picture of its own, for a
    // use other than the frame-filling one the layers were laid over for.
    void takeBackMain();
    // The frame the layers were laid into without keeping what lay under them,
    // as it is; `spent` where that is not what the output would show now.
    void planLaidAsItIs(bool spent);
    void forgetLaid();
    // `part` of `image` drawn into `rect` at `alpha` as QPainter draws it,
    // keyed where `key` is given (a picture that lands unscaled), in place of
    // what lies under it where `replaces`. Scaled pictures are staged by
    // QPainter under `slot`.
    void planPicture(int slot, const QImage& image, const QRect& rect, const QRect& part, int alpha,
        const CompositorSpans::ChromaKey* key, bool replaces = false);
    const QImage& staged(int slot, const QImage& image, const QRect& rect, const QRect& part, const QRect& shown,
        bool replaces);
    // A premultiplied picture without a transparent pixel, known once for each picture a slot shows.
    bool isOpaqueAllOver(int slot, const QImage& picture);
    void dropCoveredSteps();
    // Lays the steps over `area` of the frame (within it) into `target`, the
    // frame's top left corner at `origin`.
    void lay(QImage& target, QPoint origin, const QRect& area) const;
    void layRow(quint32* row, int y, const QRect& area) const;
    const Step* soleCopy(int y, const QRect& area) const;
    // The source's pixel that lands on (x, y) of the frame.
    static const quint32* sourceAt(const Step& step, int x, int y);
    void advanceLayer(int number, CompositorLayer& layer, Events& events);
    const QImage& keyedSource(int number, const CompositorLayer& layer);
    static const QImage& keyedOnce(Keyed& keyed, const QImage& source, int colour, int tolerance);

    QSize m_frameSize { 720, 576 };
    int m_refreshRate = 25;
    QRect m_videoRect;
    QImage m_main;
    bool m_mainFresh = false;
    // The main frame the layers were laid into last, while the player may hand
    // it again; `m_laidOver` while it is the main frame as laid. With
    // `m_kept` the pixels under them were kept in `m_underLayers`, the
    // rectangles' rows one after another, and `m_restored` is the frame as
    // rendered, once it was put back together; without, `m_laidSteps` are the
    // steps it was laid with.
    QImage m_laid;
    bool m_laidOver = false;
    bool m_kept = false;
    QImage m_restored;
    std::vector<Step> m_laidSteps;
    bool m_spent = false;
    // The last frame composed, where it is a main frame the layers were laid into.
    QImage m_laidFrame;
    QList<QRect> m_underRects;
    std::vector<quint32> m_underLayers;
    Keyed m_mainKeyed;
    int m_mainChromaColour = -1;
    int m_mainChromaTolerance = -1;
    int m_mainPlace = 0;
    bool m_mainAsLayer = false;
    std::map<int, CompositorLayer> m_layers;
    std::map<int, Keyed> m_keyed;
    std::map<int, Staged> m_staged;
    std::map<int, std::pair<qint64, bool>> m_opaque; // by slot: a picture's key, and whether it is opaque all over
    std::vector<Step> m_steps;
    QImage m_frame;
    QImage m_spare;
};
