#pragma once

#include "InfoLineRenderer.h"

#include <QImage>
#include <QObject>
#include <QStringList>
#include <array>

class frmPlay;

// News lines 1-4 of the output window. Each line n moves the messages of its
// folder Info<n> across the picture over a band of its own: the band on its
// band layer (a skin bitmap, a gradient picture or a PNG sequence) and, on its
// message layer, a picture of the leading message followed directly by the
// next one. Each pass end of a message layer advances its line by one
// message, wrapping after the last. Arrays are indexed by line - 1.
class NewsLines : public QObject {
    Q_OBJECT

public:
    explicit NewsLines(frmPlay& window);
    // The lines of `window`, made on first use; nullptr without a window.
    static NewsLines* of(frmPlay* window);

    // Rebuilds the lists of every line in use and renders each one's first pair.
    void RefreshInfoLines();
    // Puts line i + 1 on air (band, then moving message) when it is in use.
    void tmrFlashNews_START(int i);
    // Hides all four lines; their pass ends are ignored until a start.
    void HideInfoLinesOnly();
    // The pass end of a moving layer; true when it is a news line's message layer.
    bool layerPassEnded(int layer);
    // Draws the pair that begins with message `i` of line `n` (1-4) into its picture.
    void RenderInfoLineFile(int n, int i);

    qint16 SupressInofLines = 0;
    std::array<quint8, 4> InfoLineStarted {};
    std::array<QStringList, 4> InfoLineFiles;
    std::array<QList<qint32>, 4> InfoLineEndPoints;
    std::array<qint16, 4> InfoLineIndex {};
    std::array<QImage, 4> picInfoLine; // the rendered pairs
    std::array<QImage, 4> bandPicture; // what FlashNewsBox(i) holds

    InfoLineRenderer& renderer() { return m_renderer; }

private:
    void renderPair(int n, int i);
    void startBand(int n);
    void fadeInBand(int n, int trans);
    void showFormatMessage();

    frmPlay& m_window;
    InfoLineRenderer m_renderer;
    std::array<int, 4> m_pictureHeight {};
};
