#include "render/AnimatedGif.h"

#include "platform/DamagedFile.h"
#include "platform/Log.h"
#include "platform/RuntimeError.h"
#include "render/GifLayout.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>
#include <QSet>
#include <QTimer>

namespace {

// Browsers show frames with no or a tiny delay at a tenth of a second; so do we.
constexpr int ShortestDelayMs = 20;
constexpr int DefaultDelayMs = 100;

QColor fromBgr(int bgr) { return QColor(bgr & 0xff, (bgr >> 8) & 0xff, (bgr >> 16) & 0xff); }

// Files found damaged, by path and content: one put right is read again,
// whatever its size and time of change.
QSet<QString>& damagedFiles()
{
    static QSet<QString> files;
    return files;
}

QString contentKey(const QString& path, const QByteArray& bytes)
{
    return path + u'\n' + QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toHex());
}

} // namespace

AnimatedGif::AnimatedGif(QWidget* parent)
    : QWidget(parent)
    , m_clock(new QTimer(this))
{
    m_clock->setSingleShot(true);
    connect(m_clock, &QTimer::timeout, this, &AnimatedGif::advanceFrame);
}

AnimatedGif::~AnimatedGif() = default;

void AnimatedGif::unload()
{
    m_reader.reset();
    m_data.close();
    m_data.setData(QByteArray());
    m_frames.clear();
    m_delays.clear();
    m_frameCount = 0;
    m_frame = 0;
}

void AnimatedGif::LoadFile(const QString& path)
{
    Stop();
    unload();
    m_fileName = path;
    update();
    if (!QFileInfo(path).isFile()) raiseError(Err::FileNotFound);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) raiseError(Err::FileNotFound);
    const bool tooLarge = file.size() > MostFileBytes;
    const QByteArray bytes = tooLarge ? QByteArray::number(file.size()) : file.readAll();
    const QString damage = contentKey(path, bytes);
    if (damagedFiles().contains(damage)) return;
    const auto refuse = [&](const QString& fault) {
        unload();
        damagedFiles().insert(damage);
        DamagedFile::report(logPlatform(), path, fault);
        raiseError(Err::PictureLoad, QStringLiteral("Error loading picture ") + path);
    };
    if (tooLarge) refuse(QStringLiteral("larger than any GIF shown; left out"));
    // Weighed from its blocks before a pixel is decoded: a few bytes may claim gigabytes.
    const GifLayout layout = GifLayout::of(bytes);
    if (layout.isGif && layout.pixels > MostPixels)
        refuse(QStringLiteral("frames larger than a GIF may take (%1 pixels); left out").arg(layout.pixels));
    m_data.setData(bytes);
    m_data.open(QIODevice::ReadOnly);
    m_reader = std::make_unique<QImageReader>(&m_data, "gif");
    m_frameCount = layout.frames;
    if (!layout.isGif || layout.frames == 0 || frameAt(0).isNull())
        refuse(QStringLiteral("no readable GIF; left out"));
    m_frame = 1;
    resize(m_frames[0].size());
}

const QImage& AnimatedGif::frameAt(int index) const
{
    static const QImage none;
    while (int(m_frames.size()) <= index && int(m_frames.size()) < m_frameCount) {
        QImage frame = m_reader->read();
        if (frame.isNull()) {
            m_frameCount = int(m_frames.size()); // the animation ends before a damaged frame
            break;
        }
        m_frames.push_back(std::move(frame));
        m_delays.push_back(m_reader->nextImageDelay());
    }
    return index >= 0 && index < int(m_frames.size()) ? m_frames[size_t(index)] : none;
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

int AnimatedGif::FrameCount() const { return m_frame > 0 ? std::max(1, m_frameCount) : 0; }

void AnimatedGif::setFrameNum(int frame)
{
    if (frame < 1 || frame > FrameCount() || frameAt(frame - 1).isNull()) return;
    m_frame = frame;
    update();
}

QImage AnimatedGif::FramePicture(int frame) const
{
    if (frame < 1 || frame > FrameCount()) return {};
    const QImage& source = frameAt(frame - 1);
    if (source.isNull()) return {};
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
    const int delay = m_frame >= 1 && m_frame <= int(m_delays.size()) ? m_delays[size_t(m_frame - 1)] : 0;
    m_clock->start(delay < ShortestDelayMs ? DefaultDelayMs : delay);
}

void AnimatedGif::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.drawImage(0, 0, CurrentPicture());
}
