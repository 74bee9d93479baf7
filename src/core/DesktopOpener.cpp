#include "DesktopOpener.h"

#include "platform/Log.h"
#include "platform/SharedHelpers.h"

#include <QCoreApplication>
#include <QProcess>
#include <QStandardPaths>

namespace DesktopOpener {

namespace {

Handler& handler()
{
    static Handler h;
    return h;
}

void tell(const QString& localPath, const QString& notOpened, const QString& why)
{
    qCWarning(logCore) << "the desktop could not open" << localPath << why;
    if (!notOpened.isEmpty()) {
        SharedHelpers::ShowMessage(notOpened);
        return;
    }
    SharedHelpers::ShowMessage(QStringLiteral("No program on this computer could open ") + localPath
        + QStringLiteral("...\rOpen it with the file manager yourself"));
}

}

void open(const QString& localPath, const QString& notOpened)
{
    if (handler()) {
        handler()(localPath);
        return;
    }
    const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (opener.isEmpty()) {
        tell(localPath, notOpened, QStringLiteral("(no xdg-open on the path)"));
        return;
    }
    auto* process = new QProcess(QCoreApplication::instance());
    process->setProgram(opener);
    process->setArguments({ localPath });
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    QObject::connect(process, &QProcess::finished, process,
        [process, localPath, notOpened](int exitCode, QProcess::ExitStatus status) {
            if (status != QProcess::NormalExit || exitCode != 0)
                tell(localPath, notOpened, QStringLiteral("(xdg-open ended with %1)").arg(exitCode));
            process->deleteLater();
        });
    QObject::connect(process, &QProcess::errorOccurred, process,
        [process, localPath, notOpened](QProcess::ProcessError error) {
            if (error != QProcess::FailedToStart) return;
            tell(localPath, notOpened, QStringLiteral("(xdg-open did not start)"));
            process->deleteLater();
        });
    process->start();
}

void setHandler(Handler h) { handler() = std::move(h); }

}
