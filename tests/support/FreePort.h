#pragma once
#include <QtGlobal>

// A loopback port that no socket holds at the moment of asking.
quint16 freeLoopbackPort();
