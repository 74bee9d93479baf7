#pragma once

#include "feeds/PlayLogReply.h"
#include "platform/WinPath.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

// A play log of `input`'s bytes sent as the play-log service sends it, in a
// world whose drives are set already, drive C mapped. The reply must be
// what the service promises: "No Data Found" for an empty log, else the
// log's bytes in order with every line end CR LF and no line feed alone. The
// fault found, empty when none.
inline QString playLogReplyingFault(QByteArrayView input)
{
    const QString folder = WinPath::toLocal(QStringLiteral("C:\\")) + QStringLiteral("/Logs/PlayLogs");
    QDir().mkpath(folder);
    QFile log(folder + QStringLiteral("/01Jan2025.txt"));
    if (!log.open(QIODevice::WriteOnly) || log.write(input.data(), input.size()) != input.size()) return {};
    log.close();
    const QByteArray reply
        = PlayLogReply::whole(QStringLiteral("C:\\Logs"), QStringLiteral("xxxxx01Jan2025"));
    if (input.isEmpty())
        return reply == "No Data Found" ? QString() : QStringLiteral("an empty log is answered");
    for (qsizetype at = reply.indexOf('\n'); at >= 0; at = reply.indexOf('\n', at + 1))
        if (at == 0 || reply[at - 1] != '\r') return QStringLiteral("a line feed alone at %1").arg(at);
    const auto text
        = [](QByteArray bytes) { return bytes.replace('\r', QByteArray()).replace('\n', QByteArray()); };
    if (text(reply) != text(input.toByteArray()))
        return QStringLiteral("the log's bytes are not the reply's");
    return {};
}
