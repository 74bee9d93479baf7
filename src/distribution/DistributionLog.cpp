/*
 * Defines the logging category that the distribution's warnings go to.
 */
#include "DistributionLog.h"

Q_LOGGING_CATEGORY(logDistribution, "pellior.distribution")
