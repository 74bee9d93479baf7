/*
 * Repaints one frame from a timer and hands it to the encoders, so that a test running the event
 * loop has a changing picture to encode.
 */
#pragma once

#include "media/OutputEncoders.h"

#include <QColor>
#include <QImage>
#include <QTimer>

// A 320x180 output at 25 fps, moving, handed to the encoders as the player does.
class MovingOutput {
public:
    MovingOutput()
        : m_frame(320, 180, QImage::Format_RGB32)
        , m_encoders([this]() -> const QImage& { return m_frame; }, 25)
    {
        m_frame.fill(Qt::black);
        m_tick.setInterval(40);
        QObject::connect(&m_tick, &QTimer::timeout, [this] {
            ++m_n;
            m_frame.fill(QColor::fromHsv(m_n * 5 % 360, 200, 200));
            m_encoders.frameComposed(m_frame);
        });
        m_tick.start();
    }
    OutputEncoders& encoders() { return m_encoders; }

private:
    QImage m_frame;
    OutputEncoders m_encoders;
    // Declared after m_encoders, so it is destroyed first and no tick reaches encoders already
    // gone.
    QTimer m_tick;
    int m_n = 0;
};
