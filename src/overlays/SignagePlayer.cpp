#include "SignagePlayer.h"

#include "X11PlayerWindow.h"
#include "platform/Log.h"
#include "platform/RuntimeError.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <QTimer>

SignagePlayer::SignagePlayer(QObject* parent)
    : QObject(parent)
{
}

X11PlayerWindow& SignagePlayer::window()
{
    // The display is opened only for a player that was started.
    if (!m_window) m_window = std::make_unique<X11PlayerWindow>();
    return *m_window;
}

SignagePlayer::~SignagePlayer()
{
    // Nothing may outlive the session.
    if (m_process && m_process->state() != QProcess::NotRunning) {
        m_process->kill();
        m_process->waitForFinished(1000);
    }
}

void SignagePlayer::LaunchPlayer(const QString& program, const QString& script)
{
    if (running()) return;
    m_placed = false;
    const QFileInfo file(program);
    if (!file.exists() || !file.isFile()) raiseError(Err::FileNotFound, QStringLiteral("File not found"));
    if (m_process) m_process->deleteLater();
    m_process = new QProcess(this);
    m_process->setProgram(program);
    m_process->setArguments({ script });
    m_process->start();
    if (!m_process->waitForStarted(3000)) raiseError(Err::FileNotFound, m_process->errorString());
    qCInfo(logOverlays) << "Signage player started:" << program << script << "pid" << m_process->processId();
}

bool SignagePlayer::running() const { return m_process && m_process->state() != QProcess::NotRunning; }

qint64 SignagePlayer::processId() const { return running() ? m_process->processId() : 0; }

bool SignagePlayer::placeWindow(const QRect& rect)
{
    m_placed = running() && window().place(processId(), rect);
    return m_placed;
}

void SignagePlayer::KeepPlayerInPlace(const QRect& rect)
{
    if (!running()) return;
    // A window that came up after the start, or back from hiding, is stripped and shown first.
    if (!m_placed) {
        placeWindow(rect);
        return;
    }
    const std::optional<int> left = window().left(processId());
    if (left && *left != rect.x()) window().place(processId(), rect);
}

void SignagePlayer::hideWindow()
{
    if (!running()) return;
    window().hide(processId());
    m_placed = false;
}

void SignagePlayer::ClosePlayer(int graceMs)
{
    if (!m_process) return;
    QProcess* process = std::exchange(m_process, nullptr);
    if (process->state() == QProcess::NotRunning) {
        process->deleteLater();
        return;
    }
    qCInfo(logOverlays) << "Signage player closed: pid" << process->processId();
    // The process goes its own way from here: it ends, or is killed after the
    // grace, or at the latest when the application ends.
    process->setParent(QCoreApplication::instance());
    connect(process, &QProcess::finished, process, &QObject::deleteLater);
    QTimer::singleShot(graceMs, process, [process] {
        if (process->state() != QProcess::NotRunning) process->kill();
    });
    process->terminate();
}
