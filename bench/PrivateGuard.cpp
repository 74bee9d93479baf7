#include "PrivateGuard.h"

#include "core/RuntimeFolder.h"
#include "core/SingleInstance.h"
#include "support/FreePort.h"

#include <QFile>
#include <QHash>

PrivateGuard::PrivateGuard()
{
    QFile::setPermissions(m_runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    RuntimeFolder::use(m_runtime.path());
    SingleInstance::setPortMap([ports = QHash<quint16, quint16>()](quint16 port) mutable {
        if (!ports.contains(port)) ports.insert(port, freeLoopbackPort());
        return ports.value(port);
    });
}

PrivateGuard::~PrivateGuard()
{
    SingleInstance::release();
    SingleInstance::setPortMap({});
    RuntimeFolder::use({});
}
