#include "PrivateGuard.h"

#include "core/RuntimeFolder.h"
#include "core/SingleInstance.h"

#include <QFile>
#include <QHash>
#include <QTcpServer>

namespace {
// A loopback port no socket holds now, for one of the editions' guard ports.
quint16 freePort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}
}

PrivateGuard::PrivateGuard()
{
    QFile::setPermissions(m_runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    RuntimeFolder::use(m_runtime.path());
    SingleInstance::setPortMap([ports = QHash<quint16, quint16>()](quint16 port) mutable {
        if (!ports.contains(port)) ports.insert(port, freePort());
        return ports.value(port);
    });
}

PrivateGuard::~PrivateGuard()
{
    SingleInstance::release();
    SingleInstance::setPortMap({});
    RuntimeFolder::use({});
}
