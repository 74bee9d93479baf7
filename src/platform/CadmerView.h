#pragma once

#include <QImage>
#include <QWidget>

// The player control's own widget: shows the composed output frame, scaled to
// the widget when their sizes differ; its size is the output frame's size.
class CadmerView : public QWidget {
    Q_OBJECT

public:
    explicit CadmerView(QWidget* parent = nullptr);

    void setFrame(const QImage& frame);
    // Paints `frame` over the whole of `target` (also used for monitor windows).
    static void paintFrame(QWidget* target, const QImage& frame);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage m_frame;
};
