#pragma once

#include <QString>
#include <functional>

// The way the settings page sends a test alert through the alerts' own
// delivery: the alerts' room sets the sender at start-up.
namespace TestAlertSender {

// One line for each place tried, what came back from it.
using Told = std::function<void(const QString& what)>;
using Sender
    = std::function<void(const QString& webhook, const QString& command, const QString& channel, Told told)>;

void set(Sender sender);
// Sends; false (and `told` never runs) while no sender is set.
bool send(const QString& webhook, const QString& command, const QString& channel, Told told);

}
