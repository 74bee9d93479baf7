/*
 * Runs an outside program on a page address and keeps the http(s) link it prints. start() clears
 * the old result, remembers the address and launches the process; onFinished() reads the output,
 * sets the link and emits finished(). Callers wait for that signal and then ask linkFor(). One
 * process exists at a time, and a new start ends the previous run.
 */
#include "LinkResolver.h"

#include "core/AppGlobals.h"
#include "core/Settings.h"
#include "platform/Log.h"
#include "platform/TextHelpers.h"
#include "platform/VbValue.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSaveFile>
#include <QStandardPaths>

namespace {
const QString YtDlp = QStringLiteral("yt-dlp");

QStringList argumentsFor(const QString& program, const QString& address)
{
    // yt-dlp takes the same "-g"; asked for one file with both sound and
    // picture, it prints one link instead of a video and an audio link.
    if (QFileInfo(program).fileName() == YtDlp)
        return { QStringLiteral("--no-playlist"), QStringLiteral("-f"), QStringLiteral("b"),
            QStringLiteral("-g"), address };
    return { QStringLiteral("-g"), address };
}
}

LinkResolver::LinkResolver(QObject* parent)
    : QObject(parent)
{
}

// A run cut short gives no link and leaves yl.txt as it is.
LinkResolver::~LinkResolver()
{
    if (running()) {
        // Disconnected first, because the wait below would otherwise deliver the end of the
        // process to onFinished() in the middle of destruction.
        m_process->disconnect(this);
        m_process->kill();
        m_process->waitForFinished(1000);
    }
}

QString LinkResolver::program()
{
    const QString named = Settings.live.LinkResolver.trimmed();
    // An absolute path stays as it is.
    const QString chosen = QDir(App.ProgramFolder).filePath(named.isEmpty() ? QStringLiteral("ssink") : named);
    const QFileInfo file(chosen);
    if (file.isFile() && file.isExecutable()) return chosen;
    const QString installed = QStandardPaths::findExecutable(YtDlp);
    // With neither program found, the first choice is returned anyway; its failure to start then
    // ends the run without a link.
    return installed.isEmpty() ? chosen : installed;
}

QString LinkResolver::outputFile() { return QDir(App.ProgramFolder).filePath(QStringLiteral("yl.txt")); }

bool LinkResolver::isWebAddress(const QString& text)
{
    return text.startsWith(QLatin1String("http://"), Qt::CaseInsensitive)
        || text.startsWith(QLatin1String("https://"), Qt::CaseInsensitive);
}

bool LinkResolver::start(const QString& address)
{
    if (!isWebAddress(address)) return false;
    if (running()) {
        // This run is still connected, so the wait can call onFinished(), which writes yl.txt,
        // sets m_link and emits finished(). The removal and clearing below therefore have to come
        // afterwards.
        m_process->kill();
        m_process->waitForFinished(1000);
    }
    QFile::remove(outputFile());
    m_address = address;
    m_link.clear();
    delete m_process;
    m_process = new QProcess(this);
    m_process->setWorkingDirectory(App.ProgramFolder);
    m_process->setProcessChannelMode(QProcess::SeparateChannels);
    connect(m_process, &QProcess::finished, this, &LinkResolver::onFinished);
    connect(m_process, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        // QProcess sends no finished signal when a program fails to start, so the end is reported
        // by hand. Other errors are left out, as a crash would then be reported twice.
        if (error == QProcess::FailedToStart) onFinished();
    });
    const QString resolver = program();
    m_process->start(resolver, argumentsFor(resolver, address));
    qCInfo(logLive) << "link resolver started, process" << m_process->processId();
    return true;
}

bool LinkResolver::running() const { return m_process && m_process->state() != QProcess::NotRunning; }

QString LinkResolver::linkFor(const QString& address) const
{
    // While a run is going m_link is empty, so its address gives no link yet.
    return address == m_address ? m_link : QString();
}

void LinkResolver::onFinished()
{
    const QByteArray output = m_process->readAllStandardOutput();
    QSaveFile kept(outputFile());
    // If the file cannot be opened the link is still taken, since it comes from the output in
    // memory.
    if (kept.open(QIODevice::WriteOnly)) {
        kept.write(output);
        kept.commit();
    }
    QString text = Vb::fromCp1252(output);
    const QString link = SharedHelpers::CleanLineString(text);
    // The text alone decides; the exit code is only logged.
    m_link = isWebAddress(link) ? link : QString();
    if (m_link.isEmpty())
        qCWarning(logLive) << "link resolver gave no http(s) link, exit code" << m_process->exitCode();
    emit finished();
}
