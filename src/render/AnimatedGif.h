#pragma once

#include <QBuffer>
#include <QImage>
#include <QWidget>
#include <memory>
#include <vector>

class QImageReader;
class QTimer;

// The animated-GIF control: plays a GIF and hands out its frames as
// pictures whose transparent pixels carry the control's back colour, the key
// colour with which the frames go to the player. Frames are numbered from 1;
// the frame clock follows each frame's own delay. Frames are decoded as they
// are first shown and kept, each once: a loop's worth at most.
class AnimatedGif : public QWidget {
    Q_OBJECT

public:
    explicit AnimatedGif(QWidget* parent = nullptr);
    ~AnimatedGif() override;

    // The pixels all frames of one GIF may take once decoded (4 bytes each).
    static constexpr qint64 MostPixels = qint64(16) << 20;
    // A file beyond this size is no GIF the program shows.
    static constexpr qint64 MostFileBytes = qint64(32) << 20;

    // Loads the file and takes its size; raises error 53 for a missing file
    // and 999 for one that is no readable GIF or whose frames would take
    // more than MostPixels. A damaged file is logged once and raises 999
    // once: loaded again with the same content, it leaves the control empty
    // (no frames) without a word, so that a logo reloaded every entry does
    // not report it every time; put right, it is read again.
    void LoadFile(const QString& path);
    QString FileName() const { return m_fileName; }

    void Play();
    void Stop(); // stays on the frame it shows
    bool Playing() const { return m_playing; }

    int FrameCount() const;
    int FrameNum() const { return m_frame; }
    void setFrameNum(int frame); // a frame outside the file is ignored
    QImage FramePicture(int frame) const;
    QImage CurrentPicture() const { return FramePicture(m_frame); }

    // The key colour as the program writes colours (0x00BBGGRR).
    int BackColor() const { return m_backColor; }
    void setBackColor(int bgr);

    // One tick of the frame clock: the next frame, wrapping to the first.
    void advanceFrame();

signals:
    void FrameChanged(int frame);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QBuffer m_data;
    std::unique_ptr<QImageReader> m_reader;
    // Frames decoded so far, with the delay each shows for (ms).
    mutable std::vector<QImage> m_frames;
    mutable std::vector<int> m_delays;
    mutable int m_frameCount = 0;
    QTimer* m_clock;
    QString m_fileName;
    int m_frame = 0;
    bool m_playing = false;
    int m_backColor = 0;

    void scheduleNextFrame();
    void unload();
    // Frame `index` (from 0), decoded on first use; null past a frame that
    // cannot be decoded, which ends the animation there.
    const QImage& frameAt(int index) const;
};
