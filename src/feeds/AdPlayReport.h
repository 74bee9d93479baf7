#pragma once

#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>
#include <functional>

class QTime;
class QTimer;

// The ad-play report: each item the output puts on air (a playlist entry, a
// filler, a scroll ad of the session's group) is reported to the ad-accounting
// service with one GET a little after it starts: 3.2 s after an entry or a
// filler, and at once for a scroll ad, whose band has waited its second
// already. Every item gets its own report, however close together items
// start. Requests never wait: the output goes on while the service answers,
// and a service that answers nothing within the time-out is passed over.
// The last reply text is kept in `txtadlog`.
class AdPlayReport : public QObject {
    Q_OBJECT

public:
    // Reads the station's number from the settings file now, at start-up, for
    // every report of the run: read on air, it could wait on a stalled data drive.
    static void readStationAhead();
    static constexpr int ItemDelayMs = 3200;

    explicit AdPlayReport(QObject* parent = nullptr);

    // A playlist entry ("MOV", "ADV"), a filler ("FIL", duration "1") or a
    // scroll ad ("SCR", "60") started.
    void arm(const QString& file, const QString& duration, const QString& kind);

    // Sends every report whose delay has passed (tmrPlintor).
    void tmrPlintor_Timer();

    // `endpoint`/filladlogs.asp with the values percent-encoded, keys in order.
    static QUrl address(const QString& endpoint, const QString& station, const QString& file,
        const QString& duration, const QString& kind, const QTime& sentAt);

    QString txtadlog;
    int pendingReports() const { return int(m_pending.size()); }

    // Tests: their own clock (milliseconds) and time-out.
    void setClock(std::function<qint64()> clock) { m_clock = std::move(clock); }
    void setTimeoutMs(int ms) { m_timeoutMs = ms; }

private:
    struct Pending {
        qint64 due;
        QString file, duration, kind;
    };
    void schedule();
    void send(const Pending& report);
    QString station();

    QList<Pending> m_pending; // in order of their due time
    QTimer* m_timer;
    QElapsedTimer m_started;
    std::function<qint64()> m_clock;
    int m_timeoutMs;
    QString m_station;
    bool m_stationRead = false;
};
