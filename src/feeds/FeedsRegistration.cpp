/*
 * Connects the feeds to the rest of the program: the windows register first, then the output's
 * link and the stream's address source are set. Work that needs the settings is only handed over
 * here, as a callback under the name "feeds".
 */
#include "FeedsRegistration.h"

#include "AdPlayReport.h"
#include "ListenAddress.h"
#include "OutputFeeds.h"
#include "StreamTestLogin.h"
#include "core/Forms.h"
#include "core/StartUp.h"
#include "engine/Links.h"
#include "frmCommunicate.h"
#include "frmDirectCricketScores.h"
#include "frmSupportTicket.h"
#include "frmTessalyLogin.h"
#include "frmVantreoLogin.h"
#include "frmWeather.h"
#include "platform/ErrorTrap.h"

void registerFeedsWindows()
{
    frmWeather::registerAtStartUp();
    frmDirectCricketScores::registerAtStartUp();
    frmSupportTicket::registerAtStartUp();
    frmVantreoLogin::registerAtStartUp();
    frmTessalyLogin::registerAtStartUp();
    frmCommunicate::registerAtStartUp();
}

// The link is passed on as a unique_ptr, so its ownership leaves this function.
void installFeedsLink() { Links::install<FeedsLink>(std::make_unique<OutputFeeds>()); }

void registerFeedsAtStartUp()
{
    registerFeedsWindows();
    installFeedsLink();
    ListenAddress::registerAtStartUp();
    // Both read the settings file: the main window's load starts them after it.
    StartUp::setServiceStart(QStringLiteral("feeds"), [] {
        ErrorTrap::ignore(QStringLiteral("FEEDS"), [] { StreamTestLogin::read(); });
        // Reports sent later use this number and do not open the settings file themselves.
        ErrorTrap::ignore(QStringLiteral("FEEDS"), [] { AdPlayReport::readStationAhead(); });
        ErrorTrap::ignore(
            QStringLiteral("FEEDS"), [] { Forms::load(QString::fromLatin1(frmCommunicate::WindowName)); });
    });
}
