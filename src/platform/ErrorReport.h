#pragma once

#include <QString>
#include <functional>

// How a handler that traps run-time errors reports them: through the shared
// message dialog, a fixed text ending in the routine's tag and the error
// number ("Unknown error YESNO 13").
namespace ErrorReport {

QString text(const QString& tag, int number);

// Runs `work`; an error it raises is reported under `tag` and goes no further,
// so it never leaves the Qt slot or timer handler that called.
void trap(const QString& tag, const std::function<void()>& work);

}
