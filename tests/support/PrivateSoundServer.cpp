/*
 * Runs a PulseAudio process in a temporary folder and points this program at it by setting
 * PULSE_SERVER for the whole process. The constructor starts the server, waits for its null sink,
 * then opens the program's output on it; the destructor undoes this in reverse. The old
 * PULSE_SERVER is saved before anything changes it. When a step fails the constructor returns
 * early and `ready()` stays false.
 */
#include "PrivateSoundServer.h"

#include "media/OutputSound.h"
#include "support/ServeUntil.h"

#include <QDir>
#include <QProcessEnvironment>

PrivateSoundServer::PrivateSoundServer(bool sharedMemory)
    : m_oldServer(qgetenv("PULSE_SERVER"))
    , m_sharedMemory(sharedMemory)
{
    QDir().mkpath(m_dir.filePath("run"));
    QDir().mkpath(m_dir.filePath("home"));
    if (!start()) return;
    qputenv("PULSE_SERVER", ("unix:" + m_dir.filePath("run") + "/native").toUtf8());
    // A running process does not answer yet: the server is usable once it reports its null sink as
    // the default.
    if (!serveUntil([&] { return pactl({ "info" }).contains("Default Sink: speakers"); }, 10000)) return;
    m_ready = OutputSound::open();
    // The "speakers" are a new null sink too: started anew once the output's
    // loopback plays into them, they keep its pace from the start, as a device does.
    for (const char* suspended : { "1", "0" })
        pactl({ "suspend-sink", "speakers", suspended });
}

bool PrivateSoundServer::start()
{
    const QString runtime = m_dir.filePath("run");
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("HOME", m_dir.filePath("home"));
    environment.insert("XDG_CONFIG_HOME", m_dir.filePath("home/.config"));
    environment.insert("XDG_RUNTIME_DIR", runtime);
    environment.insert("PULSE_RUNTIME_PATH", runtime + "/pulse");
    // On a second start the program's own PULSE_SERVER already names this server's socket; the
    // server itself must not inherit it.
    environment.remove("PULSE_SERVER");
    m_server.setProcessEnvironment(environment);
    m_server.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // "-n" skips the default startup script, so only the two modules named here are loaded, and
    // the idle time of -1 keeps the server up without clients.
    m_server.start("pulseaudio",
        { "--daemonize=no", "-n", "--exit-idle-time=-1", m_sharedMemory ? "--disable-shm=no" : "--disable-shm=yes",
            "--log-level=error", "-L",
            "module-native-protocol-unix auth-anonymous=1 socket=" + runtime + "/native", "-L",
            "module-null-sink sink_name=speakers rate=48000 channels=2" });
    return m_server.waitForStarted(5000);
}

void PrivateSoundServer::kill()
{
    m_server.kill();
    // QProcess refuses to start while its old process still runs, so `startAgain()` relies on this
    // wait.
    m_server.waitForFinished(5000);
}

bool PrivateSoundServer::startAgain()
{
    return start() && serveUntil([&] { return pactl({ "info" }).contains("Default Sink: speakers"); }, 10000);
}

PrivateSoundServer::~PrivateSoundServer()
{
    // Closed first, while the server still runs and PULSE_SERVER still names it.
    OutputSound::close();
    if (m_oldServer.isEmpty())
        qunsetenv("PULSE_SERVER");
    else
        qputenv("PULSE_SERVER", m_oldServer);
    m_server.terminate();
    if (!m_server.waitForFinished(5000)) m_server.kill();
    m_server.waitForFinished(2000);
}

QString PrivateSoundServer::pactl(const QStringList& arguments) const
{
    QProcess pactl;
    // pactl inherits this program's environment, so PULSE_SERVER decides which server answers.
    pactl.start("pactl", arguments);
    pactl.waitForFinished(5000);
    return QString::fromUtf8(pactl.readAllStandardOutput());
}
