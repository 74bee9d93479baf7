/*
 * Sets up and takes down the process-wide state a start of the program relies on, so that each
 * test begins as a first run. The constructor redirects the runtime folder, port and program end
 * before registering the program; the destructor removes the windows first, then undoes the
 * redirections.
 */
#include "FreshStartFixture.h"

#include "app/ProgramStartUp.h"
#include "core/Forms.h"
#include "core/ProgramEnd.h"
#include "core/RuntimeFolder.h"
#include "core/SingleInstance.h"
#include "core/StartUp.h"
#include "engine/Links.h"
#include "platform/MessageSink.h"
#include "support/FreePort.h"

#include <QCoreApplication>
#include <QDir>

FreshStartFixture::FreshStartFixture()
{
    RuntimeFolder::use(runtime.path());
    const quint16 guard = freeLoopbackPort();
    // Whatever port is asked for, the answer is the one free port found above.
    SingleInstance::setPortMap([guard](quint16) { return guard; });
    QDir().mkpath(dataDir());
    TempDrives::writeFile(drives.programDir() + "/drive.ini", "[General]\r\nNetworkDrivename=C\r\n");
    StartUp::resetShared();
    SingleInstance::release();
    MessageSink::clear();
    ProgramEnd::setHandler([this](const QString& message) { ends << message; });
    registerProgramAtStartUp();
}

FreshStartFixture::~FreshStartFixture()
{
    Forms::unloadAll();
    // Destroys windows left to deleteLater now, before the links are reset.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    Links::resetAll();
    SingleInstance::release();
    SingleInstance::setPortMap({});
    ProgramEnd::setHandler({});
    RuntimeFolder::use({});
    StartUp::resetShared();
}

void FreshStartFixture::writeEditionIni(const QByteArray& generalLines)
{
    TempDrives::writeFile(dataDir() + "/pelr.ini", "[General]\r\n" + generalLines);
}
