#pragma once

#include <QHash>
#include <QObject>
#include <QString>

// Counts the timer events the UI thread serves while it lives; with
// PELLIOR_BENCH_TRACE=1 its end names each timer's owner and how often it fired.
class TimerCount : public QObject {
public:
    TimerCount();
    ~TimerCount() override;
    int total() const { return m_total; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int m_total = 0;
    QHash<QString, int> m_byOwner;
};
