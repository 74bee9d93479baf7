#pragma once

#include <QByteArray>
#include <QTcpSocket>
#include <QUdpSocket>

// What the output's two streams brought so far: the pushed one's datagrams
// and the served one's bytes, taken as they arrive.
struct StreamCatch {
    QByteArray pushed, pulled;

    void take(QUdpSocket& receiver, QTcpSocket& client)
    {
        while (receiver.hasPendingDatagrams()) {
            QByteArray datagram(int(receiver.pendingDatagramSize()), '\0');
            receiver.readDatagram(datagram.data(), datagram.size());
            pushed += datagram;
        }
        pulled += client.readAll();
    }
};
