#pragma once

class QNetworkReply;

// A network request's time-out counts from when it was sent, not from the
// last byte: a reply that trickles in a byte now and then is ended too.
namespace ReplyDeadline {

// Aborts `reply` `milliseconds` from now unless it has finished; a reply so
// ended has the property "timedOut" set.
void arm(QNetworkReply* reply, int milliseconds);

bool timedOut(const QNetworkReply* reply);

}
