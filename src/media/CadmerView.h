#pragma once

#include <QImage>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>

class QWindow;
class XshmOutput;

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
    ~CadmerView() override;

    // Frames in shared memory may go straight to this platform's windows
    // (an X server; where it has no MIT-SHM they are painted as any other).
    static bool mayPutSharedFrames();

    // Shows `frame` from now on.
    void setFrame(const QImage& frame);
    // Draws `composition` into the window now, and whenever it is painted
    // again; `intoStore` first, where it can. When the composition is the
    // frame `alone` and nothing else, a frame in shared memory is put
    // straight into the window.
    void showComposition(
        const Composition& composition, const StoreComposition& intoStore = {}, const QImage* alone = nullptr);
    // Paints `frame` over the whole of `target` (also used for monitor windows).
    static void paintFrame(QWidget* target, const QImage& frame);
    // Times the window was painted (or a frame put into it).
    quint64 paintedFrames() const { return m_painted; }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool paintIntoStore();
    bool put(const QImage& frame);

    QImage m_frame;
    Composition m_composition;
    StoreComposition m_intoStore;
    quint64 m_painted = 0;
    std::unique_ptr<XshmOutput> m_xshm;
    bool m_xshmOpened = false;
    // Frames were put past the window's store, which an expose would show.
    bool m_storeBehind = false;
    QPointer<QWindow> m_exposed; // watched for exposes while the store is behind
};
