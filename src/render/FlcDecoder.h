#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QSize>
#include <QVector>

// Decodes FLI and FLC animations (8-bit, 256 colours) frame by frame. Every
// read is bounds-checked: a truncated or corrupt file decodes as far as it
// goes and never reads or writes outside its buffers. A frame that asks for
// far more drawing than its picture needs fails the file: it is no longer valid.
class FlcDecoder {
public:
    bool open(const QByteArray& data); // false for a file that is no FLI/FLC
    bool isValid() const { return !m_frames.isEmpty() && !m_failed; }

    QSize size() const { return QSize(m_width, m_height); }
    int frameCount() const { return static_cast<int>(m_frames.size()); } // one pass
    int frameDelayMs() const { return m_delayMs; }

    int frameNumber() const { return m_frame; } // 0 before the first, then 1..frameCount
    bool nextFrame(); // false after the last frame of the pass, or when the file failed
    void rewind(); // back to before the first frame, black with a black palette
    QImage image() const;

private:
    struct Span {
        qsizetype begin = 0;
        qsizetype end = 0;
    };

    QByteArray m_data;
    QList<Span> m_frames;
    int m_width = 0;
    int m_height = 0;
    int m_delayMs = 0;
    int m_frame = 0;
    bool m_failed = false;
    QVector<quint8> m_pixels;
    QVector<QRgb> m_palette;

    void decodeChunk(int type, Span data, qint64& workLeft);
};
