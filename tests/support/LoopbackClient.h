#pragma once

#include <QtGlobal>
#include <atomic>

// A raw connection to a service on this machine from the loopback address
// `from`, with a receive buffer of `receiveBytes` when it is given; sends and
// receives give up after `seconds`. -1 when it was not made within `seconds`.
// Bytes are sent and taken, and the socket closed, by the caller.
int loopbackClient(quint16 port, const char* from = "127.0.0.1", int receiveBytes = 0, int seconds = 1);

// One peer opening connections as fast as it can, keeping the 60 newest open
// and closing the oldest, until `stop`; `made` counts those made. Closes what
// it holds on return.
void churnConnections(quint16 port, const std::atomic<bool>& stop, std::atomic<int>& made);
