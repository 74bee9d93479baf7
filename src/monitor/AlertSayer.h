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

    AlertSayer();
    void setPlaces(const Places& places);

    // The day file of `date` in `dataFolder`.
    static QString dayFile(const QString& dataFolder, const QDate& date);

private:
    void say(const Alert& alert, double seconds);

    std::mutex m_mutex;
    Places m_places;
    AlertSender m_sender;
};
