/*
 * Plays an animation on a timer: each tick of m_clock runs advanceFrame, which takes the decoder's
 * next frame into m_picture for paintEvent to stretch over the widget. setFileName loads a file
 * and shows its first frame, and setRun starts or stops the clock. A file that cannot be played
 * still gets one tick when run, and End is sent from there.
 */
#include "render/FlcPlayer.h"

#include "platform/PlainFile.h"

#include <QFile>
#include <QPainter>
#include <QTimer>

namespace {

// Animations are small; a larger file is not one we play.
constexpr qint64 MaxFileBytes = 256 * 1024 * 1024;
constexpr int UnplayableEndMs = 100;

QByteArray readAnimation(const QString& path)
{
    QFile file(path);
    if (!PlainFile::open(file, QIODevice::ReadOnly) || file.size() > MaxFileBytes) return {};
    return file.readAll();
}

} // namespace

FlcPlayer::FlcPlayer(QWidget* parent)
    : QWidget(parent)
    , m_clock(new QTimer(this))
{
    connect(m_clock, &QTimer::timeout, this, &FlcPlayer::advanceFrame);
}

void FlcPlayer::setFileName(const QString& path)
{
    m_clock->stop();
    m_running = false;
    m_fileName = path;
    m_picture = {};
    if (m_decoder.open(readAnimation(path))) {
        m_decoder.nextFrame();
        m_picture = m_decoder.image();
        resize(m_decoder.size());
        emit SizeChanged();
    }
    update();
    if (m_autoPlay) setRun(1);
}

void FlcPlayer::setRun(int run)
{
    m_running = run != 0;
    if (!m_running) {
        m_clock->stop();
        return;
    }
    m_clock->start(m_decoder.isValid() ? m_decoder.frameDelayMs() : UnplayableEndMs);
}

void FlcPlayer::advanceFrame()
{
    if (m_decoder.isValid()) {
        // Rewinds on the tick after the last frame, so that frame stays up for its full delay.
        if (m_decoder.frameNumber() >= m_decoder.frameCount()) m_decoder.rewind();
        m_decoder.nextFrame();
    }
    // A file that cannot be played, or failed part-way, ends at once.
    if (!m_decoder.isValid()) {
        // The state is settled before End goes out, since a handler may set the next file at once.
        m_clock->stop();
        m_running = false;
        m_picture = {};
        update();
        emit End();
        return;
    }
    m_picture = m_decoder.image();
    update();
    if (m_decoder.frameNumber() == m_decoder.frameCount()) emit End();
}

void FlcPlayer::paintEvent(QPaintEvent*)
{
    if (m_picture.isNull()) return;
    QPainter painter(this);
    painter.drawImage(rect(), m_picture);
}
