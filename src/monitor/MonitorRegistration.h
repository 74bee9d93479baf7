#pragma once

// Installs the watch on what goes out behind the output window's monitor
// link: the alerts and where they are said (the operator window's banner,
// the logs, the webhook and the alert command), the stall watch of the UI
// thread and what the service manager is told. Called once at start-up.
void registerMonitorAtStartUp();
