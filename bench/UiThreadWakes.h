#pragma once

#include <QHash>
#include <QObject>
#include <QString>

// How often the calling thread (the UI thread) woke while this lives: its
// voluntary context switches, which cost the measured thread nothing. With
// PELLIOR_BENCH_TRACE=1 its end also names each timer that fired and how
// often (an application-wide event filter, so only then).
class UiThreadWakes : public QObject {
public:
    UiThreadWakes();
    ~UiThreadWakes() override;
    qint64 count() const { return switches() - m_start; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    static qint64 switches();
    qint64 m_start = switches();
    bool m_trace;
    QHash<QString, int> m_timers;
};
