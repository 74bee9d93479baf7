#pragma once

#include <QImage>
#include <QWidget>
#include <functional>

// The player control's own widget: shows the composed output frame, scaled to
// the widget when their sizes differ; its size is the output frame's size.
// When nothing else shows the output, the composition is drawn straight into
// the window (no frame of its own in between).
class CadmerView : public QWidget {
    Q_OBJECT

public:
    using Composition = std::function<void(QPainter&)>;
    // Draws into the window's store, the widget's top left corner at the
    // given point, only within the given region (empty: anywhere), without a
    // painter; false (nothing drawn) when it needs one.
    using StoreComposition = std::function<bool(QImage&, const QPoint&, const QRegion&)>;

    explicit CadmerView(QWidget* parent = nullptr);

    // Shows `frame` from now on.
    void setFrame(const QImage& frame);
    // Draws `composition` into the window now, and whenever it is painted
    // again; `intoStore` first, where it can.
    void showComposition(const Composition& composition, const StoreComposition& intoStore = {});
    // Paints `frame` over the whole of `target` (also used for monitor windows).
    static void paintFrame(QWidget* target, const QImage& frame);
    // Times the window was painted.
    quint64 paintedFrames() const { return m_painted; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool paintIntoStore();

    QImage m_frame;
    Composition m_composition;
    StoreComposition m_intoStore;
    quint64 m_painted = 0;
};
