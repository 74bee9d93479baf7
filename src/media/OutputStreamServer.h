#pragma once

#include <QHostAddress>
#include <QList>
#include <QObject>

class QTcpServer;
class QTcpSocket;

// The direct stream: an HTTP server that every client pulls the same MPEG-TS
// stream from. A client asks with any GET and gets the stream from the next
// bytes on; one that cannot keep up is dropped rather than kept in memory.
class OutputStreamServer : public QObject {
    Q_OBJECT

public:
    static constexpr int ClientLimit = 32;

    explicit OutputStreamServer(QObject* parent = nullptr);
    ~OutputStreamServer() override;

    // Listens on every address of this machine; raises error 10048 when the
    // port is taken. Port 0 takes a free one (port() tells which).
    void listen(quint16 port, const QHostAddress& address = QHostAddress::Any);
    quint16 port() const;
    int clients() const { return int(m_streaming.size()); }

    // The next bytes of the stream, to every client.
    void send(const QByteArray& bytes);

private:
    void accept();
    void readRequest(QTcpSocket* socket);

    QTcpServer* m_server;
    QList<QTcpSocket*> m_waiting; // connected, request not yet complete
    QList<QTcpSocket*> m_streaming;
};
