#pragma once

#include <QByteArray>
#include <QHash>

// The CPU each thread of the process has used so far, from the scheduler's
// own count (every thread named as the system shows it).
class ThreadCpu {
public:
    ThreadCpu();

    // CPU-seconds used since `before` by the main thread, and by the threads
    // named `name`.
    double mainSince(const ThreadCpu& before) const;
    double namedSince(const ThreadCpu& before, const QByteArray& name) const;

private:
    struct Thread {
        QByteArray name;
        double seconds = 0;
    };
    template <typename Counts> double since(const ThreadCpu& before, Counts counts) const;

    QHash<int, Thread> m_threads; // by thread id
};
