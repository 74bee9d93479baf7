#include "LiveState.h"

#include <QStringList>

LiveFlags Live;

QStringList LiveInputs::deviceNames(const QString& listText)
{
    if (listText.startsWith(QLatin1String("Error"))) return {};
    QStringList names = listText.split(u';');
    names.removeLast(); // what follows the last ";" is not a name
    return names;
}

// The user name and password are whatever comes before the last "@" of the
// part that names the host, read as text: an address need not be a valid URL
// (a password with "@" in it, no scheme) to be opened.
QString LiveInputs::loggable(const QString& address)
{
    const int scheme = address.indexOf(QLatin1String("://"));
    const int host = scheme < 0 ? 0 : scheme + 3;
    int end = address.size();
    for (const QChar c : { u'/', u'?', u'#' }) {
        const int at = address.indexOf(c, host);
        if (at >= 0) end = qMin(end, at);
    }
    const int at = end > host ? address.lastIndexOf(u'@', end - 1) : -1;
    if (at < host) return address;
    return address.left(host) + address.mid(at + 1);
}
