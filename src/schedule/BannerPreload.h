#pragma once

#include <QDateTime>
#include <QFuture>
#include <QImage>
#include <QString>

// A banner picture decoded on a worker thread ahead of its squeeze, so that
// the squeeze itself never decodes a full-frame file on the UI thread.
class BannerPreload {
public:
    // Starts decoding the local file `path`, unless it is the one already
    // prepared and unchanged on disk since.
    void prepare(const QString& path);
    // The picture of `path`: the one prepared (waited for if still decoding)
    // when the file is unchanged since, otherwise decoded here and now.
    QImage take(const QString& path);
    // Waits until the prepared picture is decoded.
    void wait();

private:
    struct Stamp {
        QString path; // empty: nothing prepared
        QDateTime modified;
        qint64 size = -1;
        bool operator==(const Stamp&) const = default;
    };
    static Stamp stampOf(const QString& path);
    static QImage decode(const QString& path);

    Stamp m_stamp;
    QFuture<QImage> m_picture;
};
