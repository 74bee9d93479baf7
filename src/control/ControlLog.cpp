/*
 * Defines the logging category that the control API's log lines go under.
 */
#include "ControlLog.h"

Q_LOGGING_CATEGORY(logControl, "pellior.control")
