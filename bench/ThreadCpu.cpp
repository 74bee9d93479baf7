#include "ThreadCpu.h"

#include <QDir>
#include <QFile>
#include <unistd.h>

namespace {
QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
}

ThreadCpu::ThreadCpu()
{
    const QString tasks = QStringLiteral("/proc/self/task/");
    for (const QString& id : QDir(tasks).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        // The first figure is the nanoseconds the thread has run.
        const QByteArray run = readAll(tasks + id + QStringLiteral("/schedstat")).split(' ').value(0);
        m_threads.insert(id.toInt(), { readAll(tasks + id + QStringLiteral("/comm")).trimmed(), run.toDouble() / 1e9 });
    }
}

template <typename Counts> double ThreadCpu::since(const ThreadCpu& before, Counts counts) const
{
    double seconds = 0;
    for (auto it = m_threads.cbegin(); it != m_threads.cend(); ++it) {
        if (!counts(it.key(), it.value().name)) continue;
        // A thread id taken again by a thread started since counts from that start.
        const Thread old = before.m_threads.value(it.key());
        const bool same = old.name == it.value().name && old.seconds <= it.value().seconds;
        seconds += it.value().seconds - (same ? old.seconds : 0);
    }
    return seconds;
}

double ThreadCpu::mainSince(const ThreadCpu& before) const
{
    const int main = int(getpid());
    return since(before, [main](int id, const QByteArray&) { return id == main; });
}

double ThreadCpu::namedSince(const ThreadCpu& before, const QByteArray& name) const
{
    return since(before, [&name](int, const QByteArray& own) { return own == name; });
}
