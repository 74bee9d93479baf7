#pragma once

#include <QBrush>
#include <QDateTime>
#include <QFuture>
#include <QImage>
#include <QString>

// A still banner and the picture of the banner box showing it.
struct BannerPicture {
    QImage banner; // the file as decoded
    QImage box; // the box as a grab shows it: its background, the banner at its top-left corner

    static QImage boxOf(const QImage& banner, QSize box, const QBrush& background);
};

// A banner decoded, and its box picture built, on a worker thread ahead of
// its squeeze, so that the squeeze itself never decodes or paints a
// full-frame picture on the UI thread.
class BannerPreload {
public:
    // Starts preparing the local file `path` for a box of `box` size and
    // `background`, unless that is prepared already and the file unchanged since.
    void prepare(const QString& path, QSize box, const QBrush& background);
    // The picture of `path`: the one prepared (waited for if still being
    // prepared) when the file is unchanged since, otherwise decoded here and now.
    BannerPicture take(const QString& path, QSize box, const QBrush& background);
    // Waits until the prepared picture is ready.
    void wait();

private:
    struct Stamp {
        QString path; // empty: nothing prepared
        QDateTime modified;
        qint64 size = -1;
        bool operator==(const Stamp&) const = default;
    };
    static Stamp stampOf(const QString& path);

    Stamp m_stamp;
    QSize m_box;
    QBrush m_background;
    QFuture<BannerPicture> m_picture;
};
