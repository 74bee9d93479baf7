#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QUrl>
#include <deque>

class QNetworkAccessManager;

// The sender's worker on its thread: one POST at a time, each tried again
// after a pause when it fails, and the alert command started for each alert.
class AlertDelivery : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    void deliver(const QByteArray& json, const QString& webhook, const QString& command);

private:
    struct Post {
        QUrl url;
        QByteArray json;
        int tries = 0;
    };
    void postNext();
    void runCommand(const QByteArray& json, const QString& command);

    QNetworkAccessManager* m_network = nullptr;
    std::deque<Post> m_posts;
    bool m_posting = false;
};
