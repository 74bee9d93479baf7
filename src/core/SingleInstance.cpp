#include "SingleInstance.h"

#include "RuntimeFolder.h"

#include <QLockFile>
#include <QTcpSocket>
#include <memory>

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
    auto lock = std::make_unique<QLockFile>(RuntimeFolder::path() + u'/' + lockName);
    // A lock left by a copy that crashed is taken over: its process is gone.
    lock->setStaleLockTime(0);
    if (!lock->tryLock(0)) return lock->error() == QLockFile::LockFailedError;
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

QString portTakenMessage(const QString& editionDisplayName)
{
    return editionDisplayName + QStringLiteral(" is Already running...");
}

void release()
{
    heldSocket().reset();
    heldLock().reset();
}

}
