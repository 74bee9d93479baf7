#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <utility>

class QTcpSocket;

// One whole HTTP answer of the control API, written to its connection,
// which it then ends: the status line, the headers (the body's length, no
// caching, the CORS headers for an allowed origin) and the body, left out
// for a HEAD request.
namespace ControlReply {

using Headers = QList<std::pair<QByteArray, QByteArray>>;

struct To {
    QTcpSocket* socket;
    bool head = false;
    QByteArray origin; // allowed, or empty
};

void send(const To& to, int status, const QByteArray& body, const QByteArray& type = "application/json",
    const Headers& more = {});
// {"error": reason, "code": code}.
void error(const To& to, int status, const QString& reason, const QString& code, const Headers& more = {});

QByteArray statusText(int status);
}
