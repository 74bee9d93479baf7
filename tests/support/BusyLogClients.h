#pragma once

#include <QByteArray>
#include <QtGlobal>
#include <atomic>

// Clients of the play-log service on this machine that keep its slots busy.

// A connection that sends `request` `times` over in one go, as much of it as
// the system takes at once, and never reads. The caller closes it.
int floodRequests(quint16 port, const QByteArray& request, int times);

// Sends `requests` on a connection and reads the replies at about
// `bytesPerSecond`, or as fast as they come with 0; a connection the service
// ends is made again. Until `stop`.
void readRepliesSlowly(quint16 port, const QByteArray& requests, qint64 bytesPerSecond, const std::atomic<bool>& stop);
