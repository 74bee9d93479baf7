/*
 * Makes the player tests' clips and pictures in one temporary directory, owned by a single
 * instance whose construction also sets mpv's global options.
 */
#include "CadmerTestMedia.h"

#include "media/MpvPlayer.h"
#include "support/MediaClip.h"
#include "support/TonedClip.h"

#include <QFileInfo>
#include <QImage>

CadmerTestMedia& CadmerTestMedia::instance()
{
    // Built on the first call and destroyed at program exit, when the temporary directory goes
    // with it.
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
    makeClip(file, { "testsrc=size=" + size + ":rate=25", seconds });
    return file;
}

QString CadmerTestMedia::toned(int id) { return makeTonedClip(m_dir.path(), id); }

QString CadmerTestMedia::picture(const QColor& colour, int width, int height)
{
    const QString file = path(QStringLiteral("picture-%1-%2x%3.png").arg(colour.name().mid(1)).arg(width).arg(height));
    // The name holds colour and size, as in picture-ff0000-160x120.png for red, so a file already
    // there is the picture asked for.
    if (QFileInfo::exists(file)) return file;
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    image.save(file);
    return file;
}
