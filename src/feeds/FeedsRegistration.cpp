#include "FeedsRegistration.h"

#include "OutputFeeds.h"
#include "StreamTestLogin.h"
#include "core/Forms.h"
#include "engine/Links.h"
#include "frmCommunicate.h"
#include "frmDirectCricketScores.h"
#include "frmSupportTicket.h"
#include "frmTessalyLogin.h"
#include "frmVantreoLogin.h"
#include "frmWeather.h"
#include "platform/ErrorTrap.h"

#include <QCoreApplication>
#include <QTimer>

void registerFeedsWindows()
{
    frmWeather::registerAtStartUp();
    frmDirectCricketScores::registerAtStartUp();
    frmSupportTicket::registerAtStartUp();
    frmVantreoLogin::registerAtStartUp();
    frmTessalyLogin::registerAtStartUp();
    frmCommunicate::registerAtStartUp();
}

void installFeedsLink() { Links::install<FeedsLink>(std::make_unique<OutputFeeds>()); }

void registerFeedsAtStartUp()
{
    registerFeedsWindows();
    installFeedsLink();
    // The event loop runs once the main window has loaded the settings.
    QTimer::singleShot(0, QCoreApplication::instance(), [] {
        ErrorTrap::ignore(QStringLiteral("FEEDS"), [] { StreamTestLogin::read(); });
        ErrorTrap::ignore(
            QStringLiteral("FEEDS"), [] { Forms::load(QString::fromLatin1(frmCommunicate::WindowName)); });
    });
}
