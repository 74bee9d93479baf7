#include "OperatorAlerts.h"

#include "AlertBanner.h"
#include "StandingAlerts.h"
#include "core/Forms.h"
#include "frmAlertList.h"
#include "playlist/frmMovieData.h"

#include <QCoreApplication>

namespace {

void listChanged()
{
    if (auto* list = Forms::find<frmAlertList>(QStringLiteral("frmAlertList")); list && list->isVisible())
        list->refresh();
    AlertsButton::update();
}

}

void registerOperatorAlertsAtStartUp()
{
    Forms::registerForm<frmAlertList>("frmAlertList");
    StandingAlerts& alerts = StandingAlerts::instance();
    QObject::connect(&alerts, &StandingAlerts::alertStarted, qApp, listChanged, Qt::QueuedConnection);
    QObject::connect(
        &alerts, &StandingAlerts::alertEnded, qApp,
        [](const Alert& alert, double seconds) {
            AlertBanner::endedOn(frmMovieData::loaded(), alert, seconds);
            listChanged();
        },
        Qt::QueuedConnection);
}
