#pragma once

#include <QStringList>
#include <QtGlobal>
#include <mutex>

// The messages logged while it lives (diagnostic log lines), for tests that
// check what a reader reports; the file writer's thread logs here too.
class LoggedLines {
public:
    LoggedLines()
        : m_previous(qInstallMessageHandler(&LoggedLines::keep))
    {
        std::lock_guard lock(mutex());
        lines().clear();
    }
    ~LoggedLines() { qInstallMessageHandler(m_previous); }
    LoggedLines(const LoggedLines&) = delete;
    LoggedLines& operator=(const LoggedLines&) = delete;

    QStringList all() const
    {
        std::lock_guard lock(mutex());
        return lines();
    }
    // The lines that contain `text`.
    QStringList with(const QString& text) const { return all().filter(text); }

private:
    static QStringList& lines()
    {
        static QStringList kept;
        return kept;
    }
    static std::mutex& mutex()
    {
        static std::mutex guard;
        return guard;
    }
    static void keep(QtMsgType, const QMessageLogContext&, const QString& message)
    {
        std::lock_guard lock(mutex());
        lines() << message;
    }

    QtMessageHandler m_previous;
};
