#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

// A sound server of a test's or a benchmark's own: PulseAudio with one null
// sink, the operator's "speakers", in a runtime folder of its own, reached
// through PULSE_SERVER for as long as it lives. The program's output sink is
// opened on it and removed again with it. Its clients' sound goes through
// the socket unless `sharedMemory` asks for shared memory, as a desktop's
// server hands it.
class PrivateSoundServer {
public:
    explicit PrivateSoundServer(bool sharedMemory = false);
    ~PrivateSoundServer();
    PrivateSoundServer(const PrivateSoundServer&) = delete;
    PrivateSoundServer& operator=(const PrivateSoundServer&) = delete;

    // The server answers and the program's output sink is open on it.
    bool ready() const { return m_ready; }
    // pactl's answer to `arguments` on this server.
    QString pactl(const QStringList& arguments) const;
    // The server killed, as on a crash, and started again at the same place
    // (the program is left to find it: no output sink is opened).
    void kill();
    bool startAgain();

private:
    // Starts the server and waits until it answers.
    bool start();

    QTemporaryDir m_dir;
    QProcess m_server;
    QByteArray m_oldServer;
    bool m_sharedMemory;
    bool m_ready = false;
};
