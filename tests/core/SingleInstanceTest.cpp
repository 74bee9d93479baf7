#include "core/SingleInstance.h"

#include "core/RuntimeFolder.h"
#include "support/FreePort.h"

#include <QFile>
#include <QLockFile>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <unistd.h>

TEST(SingleInstance, LockFileFindsAnotherCopy)
{
    QTemporaryDir runtime;
    RuntimeFolder::use(runtime.path());
    {
        QLockFile other(runtime.path() + "/other.lock");
        ASSERT_TRUE(other.tryLock(0));
        EXPECT_TRUE(SingleInstance::anotherCopyRuns("other.lock"));
    }
    // Once free, this copy takes the lock and keeps it.
    EXPECT_FALSE(SingleInstance::anotherCopyRuns("other.lock"));
    QLockFile later(runtime.path() + "/other.lock");
    EXPECT_FALSE(later.tryLock(0));
    SingleInstance::release();
    EXPECT_TRUE(later.tryLock(0));
    RuntimeFolder::use({});
}

// A lock file that another user made (in a shared temporary folder) is no copy of this program.
TEST(SingleInstance, AnotherUsersLockIsNoCopyOfOurs)
{
    if (::geteuid() != 0) GTEST_SKIP() << "needs to give a file to another user";
    QTemporaryDir runtime;
    RuntimeFolder::use(runtime.path());
    QLockFile other(runtime.path() + "/other.lock");
    ASSERT_TRUE(other.tryLock(0));
    EXPECT_TRUE(SingleInstance::anotherCopyRuns("other.lock"));
    ASSERT_EQ(::chown(QFile::encodeName(runtime.path() + "/other.lock").constData(), 65534, 65534), 0);
    EXPECT_FALSE(SingleInstance::anotherCopyRuns("other.lock"));
    SingleInstance::release();
    RuntimeFolder::use({});
}

TEST(SingleInstance, PortIsHeldOnLoopbackAndNeverAccepts)
{
    const quint16 port = freeLoopbackPort();
    ASSERT_EQ(SingleInstance::holdPort(port), SingleInstance::Guard::Held);

    // A second copy finds the port taken, and so does a server.
    EXPECT_EQ(SingleInstance::holdPort(port), SingleInstance::Guard::PortInUse);
    QTcpServer server;
    EXPECT_FALSE(server.listen(QHostAddress::LocalHost, port));

    // Nobody can connect to it.
    QTcpSocket client;
    client.connectToHost(QHostAddress::LocalHost, port);
    EXPECT_FALSE(client.waitForConnected(1000));

    SingleInstance::release();
    EXPECT_EQ(SingleInstance::holdPort(port), SingleInstance::Guard::Held);
    SingleInstance::release();
}

TEST(SingleInstance, AMappedGuardPortIsTheOneHeld)
{
    const quint16 mapped = freeLoopbackPort();
    SingleInstance::setPortMap([mapped](quint16 port) { return port == 8000 ? mapped : port; });
    ASSERT_EQ(SingleInstance::holdPort(8000), SingleInstance::Guard::Held);
    QTcpServer server;
    EXPECT_FALSE(server.listen(QHostAddress::LocalHost, mapped));
    SingleInstance::release();
    SingleInstance::setPortMap({});
}

TEST(SingleInstance, PortHeldByAnotherProgram)
{
    QTcpServer other;
    ASSERT_TRUE(other.listen(QHostAddress::Any, 0));
    EXPECT_EQ(SingleInstance::holdPort(other.serverPort()), SingleInstance::Guard::PortInUse);
}
