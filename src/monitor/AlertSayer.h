#pragma once

#include "AlertSender.h"

#include <QObject>
#include <QString>
#include <mutex>

struct Alert;

// Says each alert's start and end everywhere but on the operator window: in
// the diagnostic log, in the data folder's day file alerts-<date>.log
// (through the ordered file writer) and to the webhook and the alert command.
// It says them on the thread that raised them, without waiting for any.
class AlertSayer : public QObject {
public:
    // Where the alerts go, as the settings stand when a session starts.
    struct Places {
        QString dataFolder; // a Windows path; empty: no day file
        QString channel;
        QString webhook;
        QString command;
    };

    // `stateFolder`: where what the webhook has not taken yet and the alerts
    // that stand are kept beside (empty: nowhere).
    explicit AlertSayer(const QString& stateFolder = {}, const AlertDelivery::Timings& timings = {});
    void setPlaces(const Places& places);
    // Once at the start of a run, the settings read: what the last run left
    // waiting goes out, and what it left standing ends ("program restarted").
    void closeLastRun(const QString& webhook, const QString& command);

private:
    void say(const Alert& alert, double seconds);

    std::mutex m_mutex;
    Places m_places;
    AlertSender m_sender;
};
