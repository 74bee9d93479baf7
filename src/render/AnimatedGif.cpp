#include "render/AnimatedGif.h"

#include "platform/DamagedFile.h"
#include "platform/Log.h"
#include "platform/RuntimeError.h"

#include <QDateTime>
#include <QFileInfo>
#include <QMovie>
#include <QPainter>
#include <QSet>
#include <QTimer>

namespace {

// Browsers show frames with no or a tiny delay at a tenth of a second; so do we.
constexpr int ShortestDelayMs = 20;
constexpr int DefaultDelayMs = 100;

QColor fromBgr(int bgr) { return QColor(bgr & 0xff, (bgr >> 8) & 0xff, (bgr >> 16) & 0xff); }

// Files found damaged, by path, size and time of change: one put right is read again.
QSet<QString>& damagedFiles()
{
    static QSet<QString> files;
    return files;
}

} // namespace

AnimatedGif::AnimatedGif(QWidget* parent)
    : QWidget(parent)
    , m_movie(new QMovie(this))
    , m_clock(new QTimer(this))
{
    m_movie->setCacheMode(QMovie::CacheAll);
    m_clock->setSingleShot(true);
    connect(m_clock, &QTimer::timeout, this, &AnimatedGif::advanceFrame);
}

void AnimatedGif::LoadFile(const QString& path)
{
    Stop();
    m_movie->stop();
    m_movie->setFileName(QString());
    m_fileName = path;
    m_frame = 0;
    update();
    if (!QFileInfo(path).isFile()) raiseError(Err::FileNotFound);
    const QFileInfo file(path);
    const QString damage = path + u'\n' + QString::number(file.size()) + u'\n'
        + file.lastModified().toString(Qt::ISODateWithMs);
    if (damagedFiles().contains(damage)) return;
    m_movie->setFormat("gif");
    m_movie->setFileName(path);
    if (!m_movie->isValid() || !m_movie->jumpToFrame(0) || m_movie->currentImage().isNull()) {
        m_movie->setFileName(QString());
        damagedFiles().insert(damage);
        DamagedFile::report(logPlatform(), path, QStringLiteral("no readable GIF; left out"));
        raiseError(Err::PictureLoad, QStringLiteral("Error loading picture ") + path);
    }
    m_frame = 1;
    resize(m_movie->currentImage().size());
}

void AnimatedGif::Play()
{
    if (m_playing || m_frame == 0) return;
    m_playing = true;
    scheduleNextFrame();
}

void AnimatedGif::Stop()
{
    m_playing = false;
    m_clock->stop();
}

int AnimatedGif::FrameCount() const { return m_frame > 0 ? std::max(1, m_movie->frameCount()) : 0; }

void AnimatedGif::setFrameNum(int frame)
{
    if (frame < 1 || frame > FrameCount() || !m_movie->jumpToFrame(frame - 1)) return;
    m_frame = frame;
    update();
}

QImage AnimatedGif::FramePicture(int frame) const
{
    if (frame < 1 || frame > FrameCount() || !m_movie->jumpToFrame(frame - 1)) return {};
    const QImage source = m_movie->currentImage();
    m_movie->jumpToFrame(m_frame - 1);
    QImage keyed(source.size(), QImage::Format_RGB32);
    keyed.fill(fromBgr(m_backColor));
    QPainter painter(&keyed);
    painter.drawImage(0, 0, source);
    return keyed;
}

void AnimatedGif::setBackColor(int bgr)
{
    m_backColor = bgr;
    update();
}

void AnimatedGif::advanceFrame()
{
    if (FrameCount() < 1) return;
    setFrameNum(m_frame % FrameCount() + 1);
    if (m_playing) scheduleNextFrame();
    emit FrameChanged(m_frame);
}

void AnimatedGif::scheduleNextFrame()
{
    if (FrameCount() < 2) return; // a still picture has no next frame
    const int delay = m_movie->nextFrameDelay();
    m_clock->start(delay < ShortestDelayMs ? DefaultDelayMs : delay);
}

void AnimatedGif::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.drawImage(0, 0, CurrentPicture());
}
