/*
 * Renders the current time as text, checks the shape of such texts and finds the folder of the
 * desktop opener.
 */
#include "TimeFormat.h"

#include "platform/VbValue.h"

#include <QFileInfo>
#include <QStandardPaths>
#include <QTime>

namespace TimeFormat {

QString currentTimeText() { return Vb::timeText(QTime::currentTime()); }

bool CheckTimeFormat(const TimeText& timeText)
{
    if (timeText().size() != 8) return false;
    if (timeText().at(2) != u':') return false;
    return timeText().at(5) == u':';
}

QString GetSystemFolders()
{
    const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    // /usr/bin is the fallback when xdg-open is not found.
    return opener.isEmpty() ? QStringLiteral("/usr/bin") : QFileInfo(opener).absolutePath();
}

}
