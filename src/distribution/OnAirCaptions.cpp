/*
 * Feeds one clip's captions along two paths. entryOnAir() reads the subtitle file and places its
 * captions on the shared track by the steady clock, and also keeps them in m_clip for the burn-in.
 * There a timer compares them with the output's own position and redraws one picture layer when
 * the text changes. m_shown remembers what is drawn, so it has to be reset whenever the output
 * changes.
 */
#include "OnAirCaptions.h"

#include "DistributionLog.h"
#include "SubtitleFile.h"
#include "engine/OverlayLayerTable.h"
#include "media/Cadmer.h"

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QTimer>
#include <chrono>

namespace {

// Above every overlay, the flash news lines included.
constexpr int CaptionLayer = 52;
// Milliseconds between looks, 25 a second, so a caption appears at most about one look late.
constexpr int LookMs = 40;

int layer() { return overlayLayerTable().layer(CaptionLayer); }

// White text on a dark box, a twentieth of the picture's height a line.
QImage captionPicture(const QString& text, QSize frame)
{
    QFont font(QStringLiteral("Liberation Sans"));
    // A 1080-line frame gives 54 pixels; below 240 lines the minimum of 12 holds.
    font.setPixelSize(std::max(12, frame.height() / 20));
    const QFontMetrics metrics(font);
    const QStringList lines = text.split(u'\n');
    int width = 0;
    for (const QString& line : lines) width = std::max(width, metrics.horizontalAdvance(line));
    const int pad = metrics.height() / 3;
    // The box is no wider than the frame. Lines are not wrapped, so an overlong one does not fit
    // whole.
    QImage picture(std::min(frame.width(), width + 2 * pad), int(lines.size()) * metrics.height() + 2 * pad,
        QImage::Format_ARGB32_Premultiplied);
    picture.fill(qRgba(0, 0, 0, 192));
    QPainter painter(&picture);
    painter.setFont(font);
    painter.setPen(Qt::white);
    for (int i = 0; i < lines.size(); ++i)
        painter.drawText(QRect(pad, pad + i * metrics.height(), picture.width() - 2 * pad, metrics.height()),
            Qt::AlignHCenter | Qt::AlignVCenter, lines[i]);
    return picture;
}

}

qint64 OnAirCaptions::nowMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

OnAirCaptions::OnAirCaptions()
    : m_track(std::make_shared<CaptionTrack>())
    , m_timer(new QTimer)
{
    m_timer->setInterval(LookMs);
    QObject::connect(m_timer, &QTimer::timeout, [this] { tmrCaptions_Timer(); });
}

// Deleting the timer also ends the callbacks, which hold a bare this.
OnAirCaptions::~OnAirCaptions() { delete m_timer; }

void OnAirCaptions::burnInto(Cadmer* output, FrameSize frameSize)
{
    // The old output loses its caption before it is let go, as no later tick would reach it.
    // Clearing m_shown then makes the next tick draw afresh on the new one.
    if (m_output && !m_shown.isEmpty())
        m_output->SetPictureLayer(layer(), QImage(), 0, 0, -1, 255, 0, 0);
    m_shown.clear();
    m_output = output;
    m_frameSize = std::move(frameSize);
    if (m_output) m_timer->start();
    else m_timer->stop();
}

void OnAirCaptions::entryOnAir(const QString& file, double fromSeconds, double tillSeconds)
{
    const qint64 now = nowMs();
    m_track->forget(now - 3600 * 1000);
    const QString subtitles = file.isEmpty() ? QString() : SubtitleFile::beside(Cadmer::localPath(file));
    const std::optional<QList<Caption>> captions
        = subtitles.isEmpty() ? std::optional<QList<Caption>>() : SubtitleFile::read(subtitles);
    // No value comes both from a clip without subtitles and from a file that could not be read;
    // only the second is logged, once for each path.
    if (!subtitles.isEmpty() && !captions && !m_damagedTold.contains(subtitles)) {
        m_damagedTold.insert(subtitles);
        qCWarning(logDistribution).noquote() << "subtitle file damaged, the clip plays without:" << subtitles;
    }
    m_clip = captions.value_or(QList<Caption>());
    m_tillMs = qint64(tillSeconds * 1000);
    if (!captions) {
        // Without captions of its own, the new clip must not inherit those of the one before.
        m_track->clearFrom(now);
        return;
    }
    m_track->entryOnAir(now, *captions, qint64(fromSeconds * 1000), m_tillMs);
}

void OnAirCaptions::clear()
{
    // A caption still drawn goes at the next tick, which finds m_clip empty.
    m_track->clearFrom(nowMs());
    m_clip.clear();
}

void OnAirCaptions::tmrCaptions_Timer()
{
    if (!m_output) return;
    const qint64 at = qint64(m_output->Position() * 1000);
    QString text;
    // Past the clip's end the text stays empty, which takes the caption off. With an end of 12.5
    // s, position 12500 already shows nothing.
    if (m_tillMs <= 0 || at < m_tillMs)
        for (const Caption& c : std::as_const(m_clip))
            if (c.startMs <= at && at < c.endMs) text = c.text;
    // Most ticks end here, which spares painting and setting the layer again.
    if (text == m_shown) return;
    m_shown = text;
    if (text.isEmpty()) {
        m_output->SetPictureLayer(layer(), QImage(), 0, 0, -1, 255, 0, 0);
        return;
    }
    const QSize frame = m_frameSize();
    const QImage picture = captionPicture(text, frame);
    // Centred, a twelfth of the height above the bottom: in 1920x1080 a box of 600x150 stands at x
    // 660, y 840.
    m_output->SetPictureLayer(layer(), picture, (frame.width() - picture.width()) / 2,
        frame.height() - picture.height() - frame.height() / 12, -1, 255, 0, 0);
}
