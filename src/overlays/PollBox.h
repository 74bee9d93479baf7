#pragma once

#include <QObject>
#include <QPointer>
#include <QUrl>

class QNetworkAccessManager;
class QNetworkReply;
class QTimer;
class frmPlay;

// The viewer poll box: the yes and no counts asked of the poll service every
// 15 seconds (the output window's tmrPOLL) and handed to the poll movie, and
// the box's window pushed to the poll layer every 100 ms while it is on.
// One per output window, a child of it.
class PollBox : public QObject {
    Q_OBJECT

public:
    explicit PollBox(frmPlay& window);
    static PollBox* of(frmPlay* window);

    // Longest reply read; the request's time-out is well inside one tick.
    static constexpr qint64 MaxReplyBytes = 4096;
    int requestTimeoutMs = 10000;

    // The score request of the station's id; none without a service host or
    // an id. A request still open from the last tick is dropped first.
    void tmrPOLL_Timer();
    // A reply's text; a text that differs from the last one is parsed.
    void Text1_Change(const QString& text);
    // The value of `key` ("key=value" pairs split by `separator`), "" when absent.
    static QString ASPParser(const QString& text, const QString& key, const QString& separator);
    // The request's address, or an empty one when no request is to be made.
    static QUrl scoreRequest(const QString& host, const QString& id);

    // The operator's SMS Poll toggle: lines, request, movie, layer and pushes.
    void switchOn();
    void switchOff();
    void tmrPollswf_Timer();

    QString Text1;
    QTimer* tmrPollswf;

private:
    void replyFinished(QNetworkReply* reply);
    int layer() const;
    frmPlay& m_window;
    QNetworkAccessManager* m_network = nullptr;
    QPointer<QNetworkReply> m_open;
};
