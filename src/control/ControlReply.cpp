/*
 * Builds a whole HTTP/1.1 answer as one byte array, writes it to the caller's socket and ends the
 * connection. Errors take the same path as other answers, with a compact JSON object as their
 * body.
 */
#include "ControlReply.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpSocket>

QByteArray ControlReply::statusText(int status)
{
    switch (status) {
    case 200: return "OK";
    case 204: return "No Content";
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 409: return "Conflict";
    case 500: return "Internal Server Error";
    default: return "Service Unavailable";
    }
}

void ControlReply::send(const To& to, int status, const QByteArray& body, const QByteArray& type, const Headers& more)
{
    QByteArray reply = "HTTP/1.1 " + QByteArray::number(status) + ' ' + statusText(status) + "\r\n";
    // A 204 has no body by definition, so it carries neither type nor length.
    if (status != 204) {
        reply += "Content-Type: " + type + "\r\n";
        // A HEAD answer still tells the length its body would have had.
        reply += "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
    }
    reply += "Cache-Control: no-store\r\nConnection: close\r\n";
    if (!to.origin.isEmpty()) reply += "Access-Control-Allow-Origin: " + to.origin + "\r\nVary: Origin\r\n";
    for (const auto& [name, value] : more)
        reply += name + ": " + value + "\r\n";
    reply += "\r\n";
    if (!to.head && status != 204) reply += body;
    to.socket->write(reply);
    // Qt closes the socket only after the bytes just written have gone out.
    to.socket->disconnectFromHost();
}

void ControlReply::error(const To& to, int status, const QString& reason, const QString& code, const Headers& more)
{
    send(to, status,
        QJsonDocument(QJsonObject { { "error", reason }, { "code", code } }).toJson(QJsonDocument::Compact),
        "application/json", more);
}
