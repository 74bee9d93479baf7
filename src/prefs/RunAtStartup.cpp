/*
 * Switches the start of a program at logon by writing or deleting one file in the user's autostart
 * folder. entryPath() turns a name into the file's path, and both the check and the switch go
 * through it, so they agree on the file. No state is kept in memory: the file itself is the
 * answer. Writing builds the whole entry first, with execValue() making its command part.
 */
#include "RunAtStartup.h"

#include "platform/Log.h"
#include "platform/RuntimeError.h"
#include "platform/SharedHelpers.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <algorithm>

namespace RunAtStartup {

// baseName() stops at the first dot, so /opt/player.v2.bin gives "player".
QString programName() { return QFileInfo(QCoreApplication::applicationFilePath()).baseName(); }

QString programFile() { return QCoreApplication::applicationFilePath(); }

QString entryPath(const QString& name)
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QStringLiteral("/autostart/") + name + QStringLiteral(".desktop");
}

bool IsRunAtStartup(const QString& name) { return QFileInfo::exists(entryPath(name)); }

QString execValue(const QString& program)
{
    // Field codes start with "%"; a literal one is doubled.
    QString argument = QString(program).replace(u'%', QStringLiteral("%%"));
    static const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
    // For example /opt/a b$ holds a blank and a dollar sign, so it becomes "/opt/a b\$" with the
    // quotes; the escape pass below then doubles the backslash, giving "/opt/a b\\$".
    if (std::any_of(argument.begin(), argument.end(), [](QChar c) { return reserved.contains(c); })) {
        QString quoted;
        for (const QChar c : argument) {
            if (c == u'"' || c == u'`' || c == u'$' || c == u'\\') quoted += u'\\';
            quoted += c;
        }
        argument = u'"' + quoted + u'"';
    }
    // The string escapes of the entry's values come on top of the quoting.
    QString value;
    for (const QChar c : argument) {
        if (c == u'\\')
            value += QStringLiteral("\\\\");
        else if (c == u'\n')
            value += QStringLiteral("\\n");
        else if (c == u'\t')
            value += QStringLiteral("\\t");
        else if (c == u'\r')
            value += QStringLiteral("\\r");
        else
            value += c;
    }
    return value;
}

void SetRunAtStartup(const QString& name, const QString& program, bool on)
{
    const QString path = entryPath(name);
    if (!on) {
        QFile::remove(path);
        qCInfo(logPrefs) << "autostart entry removed" << path;
        return;
    }
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) {
        SharedHelpers::ShowMessage(QStringLiteral("Error %1 opening key\n").arg(Err::PathNotFound)
            + QStringLiteral("Cannot make the folder ") + QFileInfo(path).absolutePath());
        return;
    }
    // The two-argument arg() fills both places in one pass, so a percent sign in the name or the
    // command is not taken for a place marker.
    const QByteArray entry = QStringLiteral("[Desktop Entry]\nType=Application\nName=%1\nExec=%2\n"
                                            "X-GNOME-Autostart-enabled=true\n")
                                 .arg(name, execValue(program))
                                 .toUtf8();
    QSaveFile file(path);
    // QSaveFile writes to a temporary file that replaces the entry only at commit(), so a failed
    // step leaves an earlier entry as it was. Comparing the sizes catches a short write.
    if (!file.open(QIODevice::WriteOnly) || file.write(entry) != entry.size() || !file.commit()) {
        SharedHelpers::ShowMessage(
            QStringLiteral("Error %1 setting key\n").arg(Err::PathFileAccess) + file.errorString());
        return;
    }
    qCInfo(logPrefs) << "autostart entry written" << path;
}

}
