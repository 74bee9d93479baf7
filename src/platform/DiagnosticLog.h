#pragma once

#include <QString>
#include <QtGlobal>

// The program's diagnostic log: every message of the log categories (and of
// Qt itself) goes to standard error and to `pellior.log` in the user's state
// folder, so that an operator can send it with a fault report. The file is
// rotated when it grows past a size: pellior.log.1 is the newest old one, and
// only the newest few are kept.
namespace DiagnosticLog {

struct Options {
    qint64 rotateAtBytes = qint64(5) << 20;
    int keptOldFiles = 3;
};

// $XDG_STATE_HOME/pellior, or ~/.local/state/pellior when it is not set.
QString folder();
QString filePath();

// Installs the message handler (once at start-up; again to change options).
void install(const Options& options = {});
// Puts back the handler that was there before `install`.
void uninstall();

}
