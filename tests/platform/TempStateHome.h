#pragma once

#include "platform/DiagnosticLog.h"

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

// A state folder of the test's own for as long as it lives: the diagnostic
// log goes there and is closed again when the test ends.
class TempStateHome {
public:
    TempStateHome()
        : m_old(qgetenv("XDG_STATE_HOME"))
    {
        qputenv("XDG_STATE_HOME", m_dir.path().toUtf8());
    }
    ~TempStateHome()
    {
        DiagnosticLog::uninstall();
        if (m_old.isEmpty())
            qunsetenv("XDG_STATE_HOME");
        else
            qputenv("XDG_STATE_HOME", m_old);
    }
    QString path() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
    QByteArray m_old;
};

inline QByteArray fileContents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
