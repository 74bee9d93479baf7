#pragma once

#include <QStringList>
#include <QtGlobal>

// The messages logged while it lives (diagnostic log lines), for tests that
// check what a reader reports.
class LoggedLines {
public:
    LoggedLines()
        : m_previous(qInstallMessageHandler(&LoggedLines::keep))
    {
        lines().clear();
    }
    ~LoggedLines() { qInstallMessageHandler(m_previous); }
    LoggedLines(const LoggedLines&) = delete;
    LoggedLines& operator=(const LoggedLines&) = delete;

    const QStringList& all() const { return lines(); }
    // The lines that contain `text`.
    QStringList with(const QString& text) const { return lines().filter(text); }

private:
    static QStringList& lines()
    {
        static QStringList kept;
        return kept;
    }
    static void keep(QtMsgType, const QMessageLogContext&, const QString& message) { lines() << message; }

    QtMessageHandler m_previous;
};
