#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QUdpSocket>

// A push's stream caught on a UDP port of this machine (port 0: the system's
// choice), its datagrams one after the other as they come.
class UdpStream {
public:
    UdpStream()
    {
        m_bound = m_socket.bind(QHostAddress::LocalHost, 0);
        m_socket.setReadBufferSize(8 << 20);
        QObject::connect(&m_socket, &QUdpSocket::readyRead, [this] {
            while (m_socket.hasPendingDatagrams()) {
                QByteArray datagram(int(m_socket.pendingDatagramSize()), Qt::Uninitialized);
                m_socket.readDatagram(datagram.data(), datagram.size());
                m_bytes += datagram;
            }
        });
    }
    bool bound() const { return m_bound; }
    quint16 port() const { return m_socket.localPort(); }
    const QByteArray& bytes() const { return m_bytes; }

private:
    QUdpSocket m_socket;
    QByteArray m_bytes;
    bool m_bound = false;
};
