#include "CadmerTestMedia.h"

#include "platform/MpvPlayer.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QThread>

CadmerTestMedia& CadmerTestMedia::instance()
{
    static CadmerTestMedia media;
    return media;
}

CadmerTestMedia::CadmerTestMedia() { useTestOptions(); }

void CadmerTestMedia::useTestOptions()
{
    // Headless and fast: no sound card, and media run as fast as they decode.
    MpvPlayer::setGlobalOptions({ { "ao", "null" }, { "untimed", "yes" }, { "ao-null-untimed", "yes" } });
}

QString CadmerTestMedia::clip(double seconds, const QString& size)
{
    const QString file = path(QStringLiteral("clip-%1-%2.mp4").arg(seconds).arg(size));
    if (QFileInfo::exists(file)) return file;
    const QString duration = QString::number(seconds);
    QProcess::execute("ffmpeg",
        { "-v", "error", "-y", "-f", "lavfi", "-i", "testsrc=size=" + size + ":rate=25:duration=" + duration, "-f",
            "lavfi", "-i", "sine=frequency=440:duration=" + duration, "-c:v", "libx264", "-preset", "ultrafast",
            "-pix_fmt", "yuv420p", "-c:a", "aac", "-shortest", file });
    return file;
}

QString CadmerTestMedia::picture(const QColor& colour, int width, int height)
{
    const QString file = path(QStringLiteral("picture-%1-%2x%3.png").arg(colour.name().mid(1)).arg(width).arg(height));
    if (QFileInfo::exists(file)) return file;
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    image.save(file);
    return file;
}

bool serveUntil(const std::function<bool()>& done, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!done() && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(1);
    }
    return done();
}
