#pragma once

#include <QByteArray>
#include <QList>
#include <QWidget>

struct mpv_handle;

// The audio preview player of the music list (the ActiveMovie control of the
// original): file name, position, state, run and stop, played by libmpv.
// mpv's events arrive on its own thread and are handled on the UI thread.
class AudioPreview : public QWidget {
    Q_OBJECT

public:
    enum State { Stopped = 0, Paused = 1, Running = 2 };
    using Options = QList<std::pair<QByteArray, QByteArray>>;

    // Extra mpv options, e.g. {"ao", "null"} in tests.
    explicit AudioPreview(QWidget* parent = nullptr, const Options& options = {});
    ~AudioPreview() override;

    // Opens the file stopped at its start; an empty name closes it.
    QString FileName() const { return m_fileName; }
    void setFileName(const QString& path);

    double CurrentPosition() const; // seconds
    void setCurrentPosition(double seconds);
    int CurrentState() const { return m_state; }

    void Run();
    void Stop(); // stays where it is

signals:
    void StateChanged(int state);

private:
    mpv_handle* m_mpv = nullptr;
    QString m_fileName;
    int m_state = Stopped;
    bool m_loaded = false;
    bool m_failed = false; // the file could not be opened
    double m_pendingPosition = -1;

    void drainEvents();
    void setState(int state);
    void setPaused(bool paused);
};
