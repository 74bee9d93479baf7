#include "BannerPreload.h"

#include <QFileInfo>
#include <QImageReader>
#include <QPromise>
#include <QThreadPool>
#include <memory>

BannerPreload::Stamp BannerPreload::stampOf(const QString& path)
{
    const QFileInfo file(path);
    return { path, file.lastModified(), file.exists() ? file.size() : -1 };
}

// Read as a picture box loads a file, so the prepared picture is the one it would show.
QImage BannerPreload::decode(const QString& path) { return QImageReader(path).read(); }

void BannerPreload::prepare(const QString& path)
{
    Stamp stamp = stampOf(path);
    if (stamp == m_stamp) return;
    m_stamp = std::move(stamp);
    auto promise = std::make_shared<QPromise<QImage>>();
    m_picture = promise->future();
    promise->start();
    QThreadPool::globalInstance()->start([promise, path] {
        promise->addResult(decode(path));
        promise->finish();
    });
}

QImage BannerPreload::take(const QString& path)
{
    if (!m_stamp.path.isEmpty() && stampOf(path) == m_stamp) return m_picture.result();
    return decode(path);
}

void BannerPreload::wait()
{
    m_picture.waitForFinished();
}
