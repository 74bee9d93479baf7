#include "Companion.h"

#include "RuntimeFolder.h"
#include "platform/WinPath.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSaveFile>
#include <QThread>
#include <csignal>
#include <sys/types.h>

namespace Companion {

namespace {

// One record per program folder, so copies installed apart never mix.
QString pidFilePath()
{
    const QByteArray key
        = QCryptographicHash::hash(WinPath::programFolder().toUtf8(), QCryptographicHash::Sha1).toHex();
    return RuntimeFolder::path() + QStringLiteral("/pellior-kestrun-") + QString::fromLatin1(key.left(16))
        + QStringLiteral(".pid");
}

// Running, and not a zombie that nobody has reaped yet.
bool alive(qint64 pid)
{
    if (pid <= 0 || ::kill(static_cast<pid_t>(pid), 0) != 0) return false;
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly)) return true;
    const QByteArray line = stat.readAll();
    const qsizetype close = line.lastIndexOf(')');
    return close < 0 || line.size() < close + 3 || line.at(close + 2) != 'Z';
}

// The recorded process, when it still runs and was started from our program
// folder's companion (its command line names it), else 0.
qint64 trackedPid()
{
    QFile file(pidFilePath());
    if (!file.open(QIODevice::ReadOnly)) return 0;
    const qint64 pid = file.readAll().trimmed().toLongLong();
    if (!alive(pid)) return 0;
    QFile cmdline(QStringLiteral("/proc/%1/cmdline").arg(pid));
    if (cmdline.open(QIODevice::ReadOnly) && !cmdline.readAll().contains(executablePath().toLocal8Bit()))
        return 0;
    return pid;
}

void recordPid(qint64 pid)
{
    QSaveFile file(pidFilePath());
    if (!file.open(QIODevice::WriteOnly)) return;
    file.write(QByteArray::number(pid));
    file.commit();
}

// A detached start hands back the process id before the process has become
// the companion (it still runs the fork of this program for a moment): wait
// until it names the companion, so that it is found by its command line.
void waitForCompanionImage(qint64 pid)
{
    QDeadlineTimer deadline(1000);
    while (alive(pid) && !deadline.hasExpired()) {
        QFile cmdline(QStringLiteral("/proc/%1/cmdline").arg(pid));
        if (cmdline.open(QIODevice::ReadOnly) && cmdline.readAll().contains(executablePath().toLocal8Bit()))
            return;
        QThread::msleep(5);
    }
}

bool waitForEnd(qint64 pid, int ms)
{
    QDeadlineTimer deadline(ms);
    while (alive(pid)) {
        if (deadline.hasExpired()) return false;
        QThread::msleep(20);
    }
    return true;
}

}

QString executablePath() { return WinPath::programFolder() + QStringLiteral("/Kestrun"); }

void LaunchKestrun()
{
    const QFileInfo exe(executablePath());
    if (!exe.isFile() || !exe.isExecutable()) return;
    if (trackedPid() != 0) return;
    qint64 pid = 0;
    if (!QProcess::startDetached(exe.absoluteFilePath(), {}, exe.absolutePath(), &pid)) return;
    recordPid(pid);
    waitForCompanionImage(pid);
}

void CloseKestrun(int graceMs)
{
    const qint64 pid = trackedPid();
    if (pid == 0) return;
    ::kill(static_cast<pid_t>(pid), SIGTERM);
    bool ended = waitForEnd(pid, graceMs);
    if (!ended) {
        ::kill(static_cast<pid_t>(pid), SIGKILL);
        ended = waitForEnd(pid, 500);
    }
    // A companion that outlived its kill stays tracked, so the next close tries again.
    if (ended) QFile::remove(pidFilePath());
}

qint64 runningPid() { return trackedPid(); }

}
