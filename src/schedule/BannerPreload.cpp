#include "BannerPreload.h"

#include "platform/Log.h"
#include "platform/PictureFile.h"

#include <QFileInfo>
#include <QPainter>
#include <QPromise>
#include <QThreadPool>
#include <memory>

namespace {

// Read as a picture box loads a file, so the prepared picture is the one it would show.
QImage decode(const QString& path) { return PictureFile::read(path, path, logSchedule()); }

}

QImage BannerPicture::boxOf(const QImage& banner, QSize box, const QBrush& background)
{
    QImage picture(box, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&picture);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillRect(picture.rect(), background);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.drawImage(0, 0, banner);
    return picture;
}

BannerPreload::Stamp BannerPreload::stampOf(const QString& path)
{
    const QFileInfo file(path);
    return { path, file.lastModified(), file.exists() ? file.size() : -1 };
}

void BannerPreload::prepare(const QString& path, QSize box, const QBrush& background)
{
    Stamp stamp = stampOf(path);
    if (stamp == m_stamp && box == m_box && background == m_background) return;
    m_stamp = std::move(stamp);
    m_box = box;
    m_background = background;
    auto promise = std::make_shared<QPromise<BannerPicture>>();
    m_picture = promise->future();
    promise->start();
    QThreadPool::globalInstance()->start([promise, path, box, background] {
        BannerPicture picture;
        picture.banner = decode(path);
        picture.box = BannerPicture::boxOf(picture.banner, box, background);
        promise->addResult(picture);
        promise->finish();
    });
}

BannerPicture BannerPreload::take(const QString& path, QSize box, const QBrush& background)
{
    BannerPicture picture;
    if (!m_stamp.path.isEmpty() && stampOf(path) == m_stamp) {
        picture = m_picture.result();
        if (box == m_box && background == m_background) return picture;
    } else {
        picture.banner = decode(path);
    }
    picture.box = BannerPicture::boxOf(picture.banner, box, background);
    return picture;
}

void BannerPreload::wait() { m_picture.waitForFinished(); }
