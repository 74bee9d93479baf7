#pragma once

#include <QLoggingCategory>

// What the channel sends out to its audience: the HLS, its cues and captions, the pushes.
Q_DECLARE_LOGGING_CATEGORY(logDistribution)
