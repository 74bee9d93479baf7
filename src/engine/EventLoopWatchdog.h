#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <functional>

class QTimer;

// Watches the UI thread while a session runs. Everything that composes and
// shows the output runs on that thread, so work that holds it longer than
// the budget freezes the picture on air. A heartbeat timer that comes late
// by more than the budget, and any engine step that took longer than the
// budget, is written to the diagnostic log with the step that ran.
// The heartbeat beats only while the thread has work: the first event the
// thread takes up starts it, and the thread's return to its event loop stops
// it, reporting the stretch when it was over the budget. In between, it beats
// only inside steps that yield. An output at rest costs no wakeups of the
// watchdog's own.
class EventLoopWatchdog : public QObject {
public:
    // A frame interval at 50 Hz.
    static constexpr qint64 BudgetMs = 20;
    static constexpr int HeartbeatMs = 20;

    explicit EventLoopWatchdog(QObject* parent = nullptr);
    ~EventLoopWatchdog() override;

    void start();
    void stop();

    // One heartbeat: the timer's handler.
    void beat();
    // The heartbeat runs (it sleeps while the thread waits for events, and while stopped).
    bool isBeating() const;
    // How long the UI thread has been held in the stretch of work it is in
    // now, without a beat (0 while it waits for events, and while no watchdog
    // runs). Read from any thread: the one thread that cannot tell is the held one.
    static qint64 heldMs();

    // Where a report goes: the diagnostic log unless set.
    std::function<void(const QString& text)> report;

    // Names an engine step for as long as it runs, and reports it when it
    // takes longer than the budget (while a watchdog runs).
    class Step {
    public:
        explicit Step(const char* name);
        ~Step();
        Step(const Step&) = delete;
        Step& operator=(const Step&) = delete;

    private:
        const char* m_name;
        const char* m_outer;
        QElapsedTimer m_clock;
    };

protected:
    // Every event of the UI thread passes here first.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void wake();
    // The thread is back in its event loop, about to wait.
    void idle();
    void reportHeld(qint64 held);
    void send(const QString& text);

    QTimer* m_heartbeat;
    QElapsedTimer m_sinceBeat;
    QMetaObject::Connection m_idle;
};
