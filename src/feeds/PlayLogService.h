#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QObject>
#include <QPointer>
#include <QString>

class QTcpServer;
class QTcpSocket;
class QTimer;

// The play-log query service: one client at a time asks for a play log of
// PlayLogs by name and gets its lines, or "No Data Found". A request is five
// characters of any content followed by the log's name without extension, or
// "STOP", which ends the connection. A request ends at a line end or when no
// byte has come for 200 ms, so one split over several arrivals is answered
// once, whole.
class PlayLogService : public QObject {
    Q_OBJECT

public:
    static constexpr quint16 DefaultPort = 1616;
    static constexpr int QuietMs = 200;

    explicit PlayLogService(QObject* parent = nullptr);
    ~PlayLogService() override;

    enum class Start { Listening, AddressInUse, Failed };
    Start start(const QHostAddress& address, quint16 port);
    void stop();
    quint16 port() const;

    // Where the setting LogServiceAddress says to listen: "address" or
    // "address:port"; empty, or anything that is not an address, is 127.0.0.1:1616.
    static std::pair<QHostAddress, quint16> listenAddress(const QString& setting);

    // The reply to one request (already trimmed), read from
    // <dataFolder>\PLAYLOGS\<name>.txt: CR LF before every line of the log.
    static QByteArray reply(const QString& dataFolder, const QString& request);

    // The end of a request that came without a line end.
    void tmrQuiet_Timer();

signals:
    // What the window's list shows: events and every request received.
    void event(const QString& text);

private:
    void accept();
    void readClient();
    void answer(const QByteArray& request);

    QTcpServer* m_server;
    QPointer<QTcpSocket> m_client;
    QByteArray m_pending;
    QTimer* m_quiet;
};
