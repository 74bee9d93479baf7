#pragma once

#include <QLoggingCategory>

// The watch on the output writes to the diagnostic log under "pellior.monitor".
Q_DECLARE_LOGGING_CATEGORY(logMonitor)
