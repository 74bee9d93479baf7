#include "DiagnosticLog.h"

#include "DiagnosticLogRepeats.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <algorithm>
#include <climits>
#include <memory>
#include <mutex>
#include <poll.h>
#include <unistd.h>

namespace {

// Standard error is a convenience beside the log file: a terminal held still or a
// pipe nobody reads must never hold the thread that logs (the file writer logs with
// its queue locked, and the UI thread waits for that queue). What does not go at
// once is left out there; the file has every line.
void toStandardError(const QByteArray& line)
{
    const char* at = line.constData();
    qsizetype left = line.size();
    while (left > 0) {
        pollfd ready { STDERR_FILENO, POLLOUT, 0 };
        if (::poll(&ready, 1, 0) != 1 || !(ready.revents & POLLOUT)) return;
        // A pipe that polls writable takes PIPE_BUF bytes without blocking.
        const ssize_t written = ::write(STDERR_FILENO, at, size_t(std::min<qsizetype>(left, PIPE_BUF)));
        if (written <= 0) return;
        at += written;
        left -= written;
    }
}

const char* typeName(QtMsgType type)
{
    switch (type) {
    case QtDebugMsg:
        return "debug";
    case QtInfoMsg:
        return "info";
    case QtWarningMsg:
        return "warning";
    case QtCriticalMsg:
        return "critical";
    case QtFatalMsg:
        return "fatal";
    }
    return "?";
}

// The log file, rotated by size.
class Sink {
public:
    explicit Sink(const DiagnosticLog::Options& options)
        : m_options(options)
    {
    }

    void write(const QByteArray& line)
    {
        toStandardError(line);
        if (!m_file.isOpen() && !open()) return;
        if (m_file.size() > 0 && m_file.size() + line.size() > m_options.rotateAtBytes) {
            rotate();
            if (!open()) return;
        }
        m_file.write(line);
        // A crash right after must not lose the line that explains it.
        m_file.flush();
    }

private:
    // The log may hold what an operator typed or a service answered: it and
    // its folder are the user's alone.
    bool open()
    {
        const QString folder = DiagnosticLog::folder();
        QDir().mkpath(folder);
        QFile::setPermissions(folder, OwnerOnly | QFile::ExeOwner);
        m_file.setFileName(DiagnosticLog::filePath());
        if (!m_file.open(QIODevice::WriteOnly | QIODevice::Append, OwnerOnly)) return false;
        m_file.setPermissions(OwnerOnly);
        return true;
    }

    static constexpr QFile::Permissions OwnerOnly = QFile::ReadOwner | QFile::WriteOwner;

    void rotate()
    {
        m_file.close();
        const QString path = DiagnosticLog::filePath();
        auto old = [&](int n) { return path + '.' + QString::number(n); };
        QFile::remove(old(m_options.keptOldFiles));
        for (int n = m_options.keptOldFiles - 1; n >= 1; --n)
            QFile::rename(old(n), old(n + 1));
        if (m_options.keptOldFiles > 0)
            QFile::rename(path, old(1));
        else
            QFile::remove(path);
    }

    DiagnosticLog::Options m_options;
    QFile m_file;
};

// Messages may come from any thread.
struct Installed {
    std::mutex mutex;
    std::unique_ptr<Sink> sink;
    DiagnosticLogRepeats repeats;
    QtMessageHandler previous = nullptr;
};

Installed& installed()
{
    static Installed state;
    return state;
}

void handle(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    const QByteArray text = QByteArray(typeName(type)) + ' '
        + (context.category ? context.category : "default") + ": " + message.toUtf8();
    const QDateTime now = QDateTime::currentDateTime();
    // A message raised while one is written (by the file calls) goes to standard error alone.
    static thread_local bool writing = false;
    if (writing) {
        toStandardError(DiagnosticLogRepeats::stamped(now, text));
        return;
    }
    writing = true;
    Installed& state = installed();
    {
        std::lock_guard lock(state.mutex);
        const QByteArray lines = state.repeats.take(text, now);
        if (state.sink && !lines.isEmpty()) state.sink->write(lines);
    }
    writing = false;
}

// With the state's mutex held.
void writeRepeatCount(Installed& state)
{
    const QByteArray count = state.repeats.counted(QDateTime::currentDateTime());
    if (state.sink && !count.isEmpty()) state.sink->write(count);
}

// The program's end writes what is still counted.
void writeRepeatCountAtEnd()
{
    Installed& state = installed();
    std::lock_guard lock(state.mutex);
    writeRepeatCount(state);
}

}

QString DiagnosticLog::folder()
{
    const QString state = qEnvironmentVariable("XDG_STATE_HOME");
    // XDG_STATE_HOME counts only as an absolute path; anything else is ignored.
    const QString base
        = !state.isEmpty() && QDir::isAbsolutePath(state) ? state : QDir::homePath() + "/.local/state";
    return base + "/pellior";
}

QString DiagnosticLog::filePath() { return folder() + "/pellior.log"; }

void DiagnosticLog::install(const Options& options)
{
    Installed& state = installed();
    std::lock_guard lock(state.mutex);
    writeRepeatCount(state);
    state.repeats = {};
    state.sink = std::make_unique<Sink>(options);
    const QtMessageHandler before = qInstallMessageHandler(&handle);
    if (before != &handle) {
        state.previous = before;
        qAddPostRoutine(&writeRepeatCountAtEnd);
    }
}

void DiagnosticLog::uninstall()
{
    Installed& state = installed();
    std::lock_guard lock(state.mutex);
    qInstallMessageHandler(state.previous);
    writeRepeatCount(state);
    state.sink.reset();
}
