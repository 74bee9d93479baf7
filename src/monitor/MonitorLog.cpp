/*
 * Holds the single definition of the category its header declares.
 */
#include "MonitorLog.h"

Q_LOGGING_CATEGORY(logMonitor, "pellior.monitor")
