#pragma once

#include "StandingAlerts.h"

#include <QByteArray>
#include <QDateTime>
#include <QObject>
#include <QSet>
#include <QString>
#include <QUrl>
#include <deque>

class QNetworkAccessManager;

// The sender's worker on its thread. Each alert's start and end is posted to
// the webhook once (by its id and state, with the id as its Idempotency-Key),
// one at a time in their order; a post that fails or times out is tried
// again after a pause that doubles, until it is taken or its time to give up
// has passed. What waits, and the alerts that stand, are kept beside in the
// state folder too, so that the next run posts what this one could not and
// ends what it left standing. The alert command is started for each alert.
class AlertDelivery : public QObject {
    Q_OBJECT

public:
    struct Timings {
        int timeoutMs = 10000; // one POST
        int firstPauseMs = 1000; // before the first retry; doubled for each next one
        int longestPauseMs = 30000;
        qint64 giveUpMs = 15 * 60 * 1000; // after the first try
    };

    // `stateFolder`: where what waits is kept beside (empty: in memory alone).
    AlertDelivery(const QString& stateFolder, const Timings& timings);

    void deliver(const QString& id, const QString& state, const QByteArray& json, const QString& webhook,
        const QString& command);
    // An alert stands, told in `dataFolder`'s day file on `channel`; it ends.
    void stands(const Alert& alert, const QString& dataFolder, const QString& channel);
    void ended(const QString& id);
    // Once at the start of a run: what the last run left waiting goes to
    // `webhook`, and each alert it left standing ends ("program restarted")
    // in its day file, in the log, to `webhook` and to `command`.
    void closeLastRun(const QString& webhook, const QString& command);

    static QString outboxFile(const QString& stateFolder);
    // Where the program's last words (an alert said as it dies) are kept.
    static QString lastWordsFile(const QString& stateFolder);

private:
    struct Post {
        QUrl url;
        QString id;
        QString state;
        QByteArray json;
        QDateTime first; // handed to the webhook first, across runs
        int tries = 0;
    };
    struct Standing {
        Alert alert;
        QString dataFolder;
        QString channel;
    };
    // False when this start or end was handed on already.
    bool remember(const QString& id, const QString& state);
    void enqueue(Post post);
    void postNext();
    void posted(bool delivered, int networkError, int status);
    void runCommand(const QByteArray& json, const QString& command);
    void keep();
    void endLeftStanding(const Standing& left, const QString& webhook, const QString& command);

    QString m_stateFolder;
    Timings m_timings;
    QNetworkAccessManager* m_network = nullptr;
    std::deque<Post> m_posts;
    bool m_posting = false;
    // The id and state of each alert handed on lately: none goes twice.
    QSet<QString> m_known;
    std::deque<QString> m_knownOrder;
    QList<Standing> m_standing;
};
