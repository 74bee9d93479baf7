#include "SingleInstance.h"

#include "RuntimeFolder.h"

#include <QFileInfo>
#include <QLockFile>
#include <QTcpSocket>
#include <memory>
#include <unistd.h>

namespace SingleInstance {

namespace {

std::unique_ptr<QLockFile>& heldLock()
{
    static std::unique_ptr<QLockFile> lock;
    return lock;
}

std::unique_ptr<QTcpSocket>& heldSocket()
{
    static std::unique_ptr<QTcpSocket> socket;
    return socket;
}

PortMap& portMap()
{
    static PortMap map;
    return map;
}

}

bool anotherCopyRuns(const QString& lockName)
{
    if (heldLock()) return false;
    const QString path = RuntimeFolder::path() + u'/' + lockName;
    auto lock = std::make_unique<QLockFile>(path);
    // A lock left by a copy that crashed is taken over: its process is gone.
    lock->setStaleLockTime(0);
    if (!lock->tryLock(0))
        return lock->error() == QLockFile::LockFailedError && QFileInfo(path).ownerId() == ::geteuid();
    heldLock() = std::move(lock);
    return false;
}

void setPortMap(PortMap map) { portMap() = std::move(map); }

Guard holdPort(quint16 port)
{
    if (portMap()) port = portMap()(port);
    auto socket = std::make_unique<QTcpSocket>();
    // DontShareAddress: no SO_REUSEADDR, so a port that any socket holds is refused.
    if (socket->bind(QHostAddress::LocalHost, port, QAbstractSocket::DontShareAddress)) {
        heldSocket() = std::move(socket);
        return Guard::Held;
    }
    return socket->error() == QAbstractSocket::AddressInUseError ? Guard::PortInUse : Guard::Unguarded;
}

QString portHeldElsewhereMessage(const QString& editionDisplayName, quint16 port)
{
    return QStringLiteral("Port %1, which keeps a second copy of %2 from starting, is in use by another "
                          "program. %2 starts without it.")
        .arg(port)
        .arg(editionDisplayName);
}

void release()
{
    heldSocket().reset();
    heldLock().reset();
}

}
