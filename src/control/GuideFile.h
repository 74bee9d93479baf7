#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QObject>
#include <mutex>

class QTimer;

// The guide beside the day schedule, <DataFolder>\playlists\guide.xml,
// written whole through the file writer as it is offered: at most once a
// second, and only when its content changed. No watch of the program's
// looks at it.
class GuideFile : public QObject {
    Q_OBJECT

public:
    static constexpr int LeastGapMs = 1000;

    explicit GuideFile(QObject* parent = nullptr);

    static QString path();
    // The guide as it stands now, as XMLTV; any thread.
    void offer(const QByteArray& xmltv);

private:
    void write();

    std::mutex m_mutex;
    QByteArray m_offered;
    QByteArray m_written;
    QTimer* m_due;
    QElapsedTimer m_wroteAt;
};
