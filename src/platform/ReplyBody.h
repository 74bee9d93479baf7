#pragma once

#include <QByteArray>

class QNetworkReply;
class QNetworkRequest;

// A network reply's body, taken as it arrives and bounded. Nothing waits in
// the reply's own buffer: a full one holds Qt's transfer up, and a compressed
// reply then ends only at its time-out. A reply whose body passes the bound,
// or says it will, is aborted at once; one whose decompression fails (a small
// reply that unpacks to gigabytes, say) ends at once with Qt's error.
namespace ReplyBody {

// `request` with Qt's check for compressed replies from `limit` bytes on, so
// that one that unpacks to far more than it carries stops before it has
// unpacked megabytes. Nothing within the bound is checked.
QNetworkRequest checked(QNetworkRequest request, qint64 limit);

// Takes `reply`'s body from now on, up to `limit` bytes.
void bound(QNetworkReply* reply, qint64 limit);

// Whether the body passed its bound; the reply was then aborted.
bool tooLarge(const QNetworkReply* reply);

// The body taken so far and whatever is left in the reply; empty once it is too large.
QByteArray take(QNetworkReply* reply);

}
