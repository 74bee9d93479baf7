#include "OperatorAlerts.h"

#include "AlertBanner.h"
#include "AlertTrial.h"
#include "StandingAlerts.h"
#include "core/Forms.h"
#include "core/TestAlertSender.h"
#include "frmAlertList.h"
#include "playlist/OperatorPanels.h"
#include "playlist/frmMovieData.h"

#include <QObject>
#include <memory>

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
    // An operator window opened while alerts stand shows them at once.
    OperatorPanels::add([](frmMovieData& window) {
        AlertsButton::update(&window);
        AlertBanner::showOn(&window);
    });
    // A registration again (a test's new program) takes the place of the last one.
    static std::unique_ptr<QObject> listening;
    listening = std::make_unique<QObject>();
    // The settings page's test alerts, one trial each, gone with the registration.
    TestAlertSender::set([context = listening.get()](const QString& webhook, const QString& command,
                             const QString& channel, TestAlertSender::Told told) {
        auto* trial = new AlertTrial(context);
        trial->send(webhook, command, channel, [trial, told = std::move(told)](const QString& what) {
            told(what);
            trial->deleteLater();
        });
    });
    StandingAlerts& alerts = StandingAlerts::instance();
    QObject::connect(
        &alerts, &StandingAlerts::alertStarted, listening.get(), listChanged, Qt::QueuedConnection);
    QObject::connect(
        &alerts, &StandingAlerts::alertEnded, listening.get(),
        [](const Alert& alert, double seconds) {
            AlertBanner::endedOn(frmMovieData::loaded(), alert, seconds);
            listChanged();
        },
        Qt::QueuedConnection);
}
