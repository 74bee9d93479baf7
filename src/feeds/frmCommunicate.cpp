#include "frmCommunicate.h"

#include "PlayLogService.h"
#include "core/AppGlobals.h"
#include "core/Forms.h"
#include "core/Settings.h"
#include "platform/SharedHelpers.h"

#include <QListWidget>
#include <QVBoxLayout>

namespace {
// The list is a running record of a service that runs all day: the oldest lines go.
constexpr int ListLimit = 500;
}

void frmCommunicate::registerAtStartUp() { Forms::registerForm<frmCommunicate>(WindowName); }

void frmCommunicate::Form_Load()
{
    setObjectName(QString::fromLatin1(WindowName));
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    resize(320, 240);
    List1 = new QListWidget(this);
    List1->setObjectName(QStringLiteral("List1"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(List1);
    m_service = new PlayLogService(this);
    connect(m_service, &PlayLogService::event, this, &frmCommunicate::addEvent);
    StartServer();
}

void frmCommunicate::StartServer()
{
    const auto [address, port] = PlayLogService::listenAddress(Settings.feeds.LogServiceAddress);
    // Another program holds the port: the operator hears of it and the channel runs on without the service.
    if (m_service->start(address, port) == PlayLogService::Start::AddressInUse)
        SharedHelpers::ShowMessage(QStringLiteral("Cannot Load the Play Log Service of ")
            + App.EditionDisplayName + QStringLiteral("... Port ") + QString::number(port)
            + QStringLiteral(" is in use"));
}

void frmCommunicate::StopServer() { m_service->stop(); }

void frmCommunicate::addEvent(const QString& text)
{
    List1->addItem(text);
    while (List1->count() > ListLimit)
        delete List1->takeItem(0);
}
