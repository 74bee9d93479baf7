/*
 * Checks the configured listen address and turns it into a QHostAddress for the direct stream,
 * with the local machine as the fallback.
 */
#include "ListenAddress.h"

#include "core/Settings.h"
#include "media/OutputStreamServer.h"
#include "platform/Log.h"

#include <QRegularExpression>

namespace {

// "0", "1616" or "1.2.3" are addresses to the system's parser, but not what anyone means by them.
bool fullIpv4(const QString& text)
{
    static const QRegularExpression quad(QStringLiteral(
        "^(0|[1-9][0-9]{0,2})\\.(0|[1-9][0-9]{0,2})\\.(0|[1-9][0-9]{0,2})\\.(0|[1-9][0-9]{0,2})$"));
    const QRegularExpressionMatch match = quad.match(text);
    if (!match.hasMatch()) return false;
    // The pattern lets through up to three digits, so 256 to 999 are turned away here.
    for (int part = 1; part <= 4; ++part)
        if (match.captured(part).toInt() > 255) return false;
    return true;
}

}

bool ListenAddress::parse(const QString& text, QHostAddress* address)
{
    if (text.contains(u':'))
        return address->setAddress(text) && address->protocol() == QAbstractSocket::IPv6Protocol;
    return fullIpv4(text) && address->setAddress(text);
}

QHostAddress ListenAddress::streamServer(const QString& setting)
{
    const QString text = setting.trimmed();
    QHostAddress address;
    // An empty setting is a normal choice and returns before the warning.
    if (text.isEmpty()) return QHostAddress(QHostAddress::LocalHost);
    if (!parse(text, &address)) {
        qCWarning(logFeeds)
            << "StreamServerAddress is not a full address, the direct stream stays on this machine:" << text;
        return QHostAddress(QHostAddress::LocalHost);
    }
    return address;
}

void ListenAddress::registerAtStartUp()
{
    // The setting is read when the source is called, not now, so a later change to it counts.
    OutputStreamServer::setAddressSource([] { return streamServer(Settings.feeds.StreamServerAddress); });
}
