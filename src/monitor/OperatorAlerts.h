#pragma once

// What the operator window shows of the alerts beyond the standing banner:
// the banner's word on each end, the "Alerts" button's count and the list of
// today's alerts (registered as "frmAlertList"), kept in step as alerts come
// and go; and the settings page's test alert. Called once at start-up, after the alerts' sayer is installed.
void registerOperatorAlertsAtStartUp();
