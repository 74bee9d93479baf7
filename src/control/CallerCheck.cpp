/*
 * Decides from the Host and Origin headers whether a control request may be answered. Both
 * settings are split into lower-case lists once, at construction, and the checks then bring the
 * header value into the same form before comparing. A default-made object has empty lists: it
 * accepts localhost and the listening address, and refuses a request that carries an Origin.
 */
#include "CallerCheck.h"

#include "core/SettingsControl.h"

#include <QRegularExpression>

namespace {

// Commas and white space both separate, in runs too: "Studio, backup" gives "studio" and "backup".
// Host entries are written without a port, because hostName() drops the port before the
// comparison.
QList<QByteArray> listOf(const QString& text)
{
    static const QRegularExpression separators(QStringLiteral("[,\\s]+"));
    QList<QByteArray> items;
    for (const QString& item : text.split(separators, Qt::SkipEmptyParts)) {
        QByteArray lower = item.toLower().toUtf8();
        // "https://example.org/" is the origin "https://example.org".
        while (lower.size() > 1 && lower.endsWith('/'))
            lower.chop(1);
        items << lower;
    }
    return items;
}

}

CallerCheck::CallerCheck(const QString& hosts, const QString& origins)
    : m_hosts(listOf(hosts))
    , m_origins(listOf(origins))
{
}

CallerCheck CallerCheck::from(const ControlSettings& settings)
{
    return CallerCheck(settings.ControlHosts, settings.ControlAllowOrigin);
}

// "Studio:8080" gives "studio" and "[::1]:8080" gives "::1". An unclosed bracket, or anything but
// a port after it, gives an empty name, which hostAllowed refuses.
QByteArray CallerCheck::hostName(QByteArrayView host)
{
    const QByteArray text = host.trimmed().toByteArray().toLower();
    if (text.startsWith('[')) {
        const qsizetype close = text.indexOf(']');
        if (close < 0) return {};
        const QByteArray rest = text.mid(close + 1);
        if (!rest.isEmpty() && !rest.startsWith(':')) return {};
        return text.mid(1, close - 1);
    }
    // A bare IPv6 address is no Host value: its colons would read as a port.
    if (text.count(':') > 1) return {};
    const qsizetype colon = text.indexOf(':');
    return colon < 0 ? text : text.left(colon);
}

bool CallerCheck::hostAllowed(QByteArrayView host, const QHostAddress& listening) const
{
    const QByteArray name = hostName(host);
    if (name.isEmpty()) return false;
    if (name == "localhost" || m_hosts.contains(name)) return true;
    QHostAddress address;
    // This only parses the text and looks nothing up, so an unlisted name ends here.
    if (!address.setAddress(QString::fromLatin1(name))) return false;
    // An address cannot be made to point elsewhere: listening on every
    // address, any of this machine's may be named.
    if (listening == QHostAddress::Any || listening == QHostAddress::AnyIPv4
        || listening == QHostAddress::AnyIPv6)
        return true;
    return address.isEqual(listening, QHostAddress::TolerantConversion);
}

bool CallerCheck::originAllowed(QByteArrayView origin) const
{
    if (origin.isEmpty()) return true;
    QByteArray text = origin.trimmed().toByteArray().toLower();
    while (text.size() > 1 && text.endsWith('/'))
        text.chop(1);
    return m_origins.contains("*") || m_origins.contains(text);
}
