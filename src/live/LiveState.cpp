#include "LiveState.h"

#include <QStringList>
#include <QUrl>

LiveFlags Live;

QStringList LiveInputs::deviceNames(const QString& listText)
{
    if (listText.startsWith(QLatin1String("Error"))) return {};
    QStringList names = listText.split(u';');
    names.removeLast(); // what follows the last ";" is not a name
    return names;
}

QString LiveInputs::loggable(const QString& address)
{
    const QUrl url(address);
    if (!url.isValid() || url.scheme().isEmpty()) return address;
    return url.toDisplayString(QUrl::RemoveUserInfo);
}
