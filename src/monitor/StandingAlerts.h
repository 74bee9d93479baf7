#pragma once

#include <QDateTime>
#include <QList>
#include <QMetaType>
#include <QObject>
#include <QString>
#include <mutex>

// One alert of the output: what is wrong ("black", "frozen", "silence",
// "no-output", "stall"), since when, and the entry on air then.
struct Alert {
    QString name;
    QDateTime since;
    QString entry; // the entry's title
    QString file; // its media file
};
Q_DECLARE_METATYPE(Alert)

// The alerts that stand now: what the operator window, the logs, the webhook
// and the control API hear. Safe on any thread: the held UI thread's alert
// is raised by another. The signals go out on the thread that raised the
// alert; receivers on the UI thread get them queued.
class StandingAlerts : public QObject {
    Q_OBJECT

public:
    static StandingAlerts& instance();

    QList<Alert> standing() const;
    bool stands(const QString& name) const;

    // An alert starts (nothing when it stands already) or ends (nothing when
    // it does not); `since`: when the fault began.
    void start(const QString& name, const QString& entry, const QString& file,
        const QDateTime& since = QDateTime::currentDateTime());
    void end(const QString& name);
    // An alert of one of several subjects (a push target, named in `file`):
    // each stands and ends on its own beside the others of its name.
    void startFor(const QString& name, const QString& file, const QDateTime& since = QDateTime::currentDateTime());
    void endFor(const QString& name, const QString& file);
    // Every alert that stands ends (the output went off).
    void endAll();

signals:
    void alertStarted(const Alert& alert);
    // `seconds`: how long it lasted.
    void alertEnded(const Alert& alert, double seconds);

private:
    mutable std::mutex m_mutex;
    QList<Alert> m_standing;
};
