#pragma once

#include "render/FlcDecoder.h"

#include <QWidget>

class QTimer;

// The FLC animation player control. Giving it a file takes the animation's
// own size (raising SizeChanged, so a container can size it back) and, with
// AutoPlay on, starts it; Run 1 plays and 0 stops. The animation is drawn at
// the control's size. Each pass ends with End; a player still running then
// starts the next pass. A file that cannot be played ends at once when run,
// so whoever waits for its end goes on.
class FlcPlayer : public QWidget {
    Q_OBJECT

public:
    explicit FlcPlayer(QWidget* parent = nullptr);

    QString FileName() const { return m_fileName; } // the control's property 1
    void setFileName(const QString& path);
    bool AutoPlay() const { return m_autoPlay; } // property 16: a file given plays at once
    void setAutoPlay(bool autoPlay) { m_autoPlay = autoPlay; }
    int Run() const { return m_running ? 1 : 0; }
    void setRun(int run);

    int FrameNum() const { return m_decoder.frameNumber(); }
    int FrameCount() const { return m_decoder.frameCount(); }
    QImage CurrentPicture() const { return m_picture; }

    // One tick of the frame clock.
    void advanceFrame();

signals:
    void End();
    void SizeChanged();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    FlcDecoder m_decoder;
    QString m_fileName;
    QImage m_picture;
    bool m_autoPlay = false;
    bool m_running = false;
    QTimer* m_clock;
};
