#include "StartUpFixture.h"

#include "core/Forms.h"
#include "core/MenuTargets.h"
#include "core/ProgramEnd.h"
#include "core/RuntimeFolder.h"
#include "core/SingleInstance.h"
#include "core/StartUp.h"
#include "core/frmMain.h"
#include "platform/MessageSink.h"
#include "support/FreePort.h"

#include <QDir>

StartUpFixture::StartUpFixture()
    : newsPort(freeLoopbackPort())
    , livePort(freeLoopbackPort())
{
    while (livePort == newsPort)
        livePort = freeLoopbackPort();
    RuntimeFolder::use(runtime.path());
    SingleInstance::setPortMap([this](quint16 port) { return guardPort(port); });
    QDir().mkpath(dataDir());
    writeProgramFile("drive.ini", "[General]\r\nNetworkDrivename=C\r\n");
    StartUp::resetShared();
    SingleInstance::release();
    MessageSink::clear();
    using MenuTargets::Target;
    for (Target t : { Target::OperatorWindow, Target::CategoryFolders, Target::AdGroups, Target::Settings,
             Target::NewsSettings, Target::ChannelLogos, Target::SupportPage })
        Forms::registerWindow(MenuTargets::windowName(t), [this, t] {
            opened << MenuTargets::windowName(t);
            return new QWidget;
        });
    MenuTargets::setStartPlay([this] { ++startPlay; });
    MenuTargets::setStartLive([this] { ++startLive; });
    ProgramEnd::setHandler([this](const QString& message) { ends << message; });
    frmMain::setReportViewer([this](const QString& path) {
        viewed << path;
        return true;
    });
}

StartUpFixture::~StartUpFixture()
{
    SingleInstance::release();
    using MenuTargets::Target;
    for (Target t : { Target::OperatorWindow, Target::CategoryFolders, Target::AdGroups, Target::Settings,
             Target::NewsSettings, Target::ChannelLogos, Target::SupportPage })
        Forms::registerWindow(MenuTargets::windowName(t), {});
    Forms::unloadAll();
    ProgramEnd::setHandler({});
    frmMain::setReportViewer({});
    MenuTargets::setStartPlay({});
    MenuTargets::setStartLive({});
    SingleInstance::setPortMap({});
    RuntimeFolder::use({});
}

void StartUpFixture::writeProgramFile(const QString& name, const QByteArray& bytes)
{
    TempDrives::writeFile(drives.programDir() + "/" + name, bytes);
}

void StartUpFixture::writeEditionIni(const QByteArray& generalLines)
{
    TempDrives::writeFile(dataDir() + "/pelr.ini", "[General]\r\n" + generalLines);
}
