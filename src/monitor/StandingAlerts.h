#pragma once

#include <QDateTime>
#include <QList>
#include <QMetaType>
#include <QObject>
#include <QString>
#include <mutex>

// One alert of the output: what is wrong ("black", "frozen", "silence",
// "no-output", "stall", "queue-end", "loudness"), since when, and the entry
// on air then. Its id is the same in its start, its end and wherever either
// is told, so that a receiver knows a retry from a new alert.
struct Alert {
    QString name;
    QDateTime since;
    QString entry; // the entry's title
    QString file; // its media file
    QString id;
    QString reason; // why, where the kind alone does not say it (e.g. "no sound server")
    QDateTime ended; // invalid while it stands

    // "critical" for what takes the channel off air, "warning" for what may
    // soon (the queue's end) or sounds wrong (an entry's loudness).
    QString severity() const;
    static QString severityOf(const QString& name);
    // A new id: unique across runs and machines.
    static QString newId();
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
        const QDateTime& since = QDateTime::currentDateTime(), const QString& reason = {});
    void end(const QString& name);
    // An alert of one of several subjects (a push target, named in `file`):
    // each stands and ends on its own beside the others of its name.
    void startFor(const QString& name, const QString& file, const QDateTime& since = QDateTime::currentDateTime());
    void endFor(const QString& name, const QString& file);
    // Every alert that stands ends (the output went off).
    void endAll();

    // For the rooms that see a fault the output's watch does not (the desk's
    // "queue-end", the loudness room's "loudness"): an alert of `name` starts
    // now on the entry on air, with `reason`; `end(name)` ends it.
    void raise(const QString& name, const QString& reason = {});
    // The entry on air, named in the alerts that `raise` starts.
    void setEntry(const QString& entry, const QString& file);

signals:
    void alertStarted(const Alert& alert);
    // `seconds`: how long it lasted (`alert.ended` says when it ended).
    void alertEnded(const Alert& alert, double seconds);

private:
    mutable std::mutex m_mutex;
    QList<Alert> m_standing;
    QString m_entry, m_file;
};
