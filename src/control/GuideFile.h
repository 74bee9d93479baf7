#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QMutex>
#include <QObject>
#include <QString>

class QTimer;

// The guide beside the day schedule, <DataFolder>\playlists\guide.xml,
// written whole through the file writer when the guide offered differs from
// the one written, at most once a second. Whoever builds the guide offers
// it, from any thread; the file is written on this object's thread. The
// program watches nothing in that folder, so a write starts nothing.
class GuideFile : public QObject {
    Q_OBJECT

public:
    static constexpr int MostOftenMs = 1000;

    // Writes to `path` (a Windows path), path() unless another is given.
    explicit GuideFile(QObject* parent = nullptr);
    GuideFile(const QString& path, QObject* parent);

    static QString path();
    // The guide as it stands now, as XMLTV; only the last offered before a write counts.
    void offer(const QByteArray& xmltv);
    // The writes asked of the file writer so far.
    int writes() const { return m_writes; }

private:
    void schedule();
    void write();

    QString m_path;
    QMutex m_offerLock;
    QByteArray m_offered;
    bool m_scheduled = false;
    QByteArray m_written;
    bool m_everWritten = false;
    QElapsedTimer m_sinceWrite;
    QTimer* m_due;
    int m_writes = 0;
};
