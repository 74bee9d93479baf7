#pragma once

#include <QByteArray>
#include <QtGlobal>
#include <atomic>

// Clients of the play-log service on this machine that keep its slots busy.

// A connection from the loopback address `from` that sends `request` `times`
// over in one go, as much of it as the system takes at once, and never reads.
// The caller closes it.
int floodRequests(quint16 port, const QByteArray& request, int times, const char* from = "127.0.0.1");

// 50 connections a second, each sending 22 KB of requests at once and kept a
// second unread, from `addresses` loopback addresses in turn (127.0.0.2 for
// one, else 127.0.1.1 on), until `stop`.
void floodNewcomers(quint16 port, int addresses, const std::atomic<bool>& stop);

// Reads what comes on `fd` at about `bytesPerSecond`, or as fast as it comes
// with 0, until `most` bytes came, the connection ends or `stop`; the bytes
// that came, kept in `into` when it is given.
qint64 readAtPace(
    int fd, qint64 bytesPerSecond, qint64 most, const std::atomic<bool>& stop, QByteArray* into = nullptr);

// Sends `requests` on a connection from `from` and reads the replies at about
// `bytesPerSecond`, or as fast as they come with 0; a connection the service
// ends is made again. Until `stop`.
void readRepliesSlowly(quint16 port, const QByteArray& requests, qint64 bytesPerSecond,
    const std::atomic<bool>& stop, const char* from = "127.0.0.1");
