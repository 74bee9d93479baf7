#pragma once

#include <QList>
#include <QString>
#include <QUrl>
#include <functional>
#include <utility>

class QObject;
class QWidget;

// Requests to the outside web services, asynchronous: the caller goes on at
// once and `done` runs later on the UI thread with whether the service
// answered and its reply text (empty on any failure), never more than once
// and never after `context` is gone. A request that has not ended within the
// time-out, however its reply trickles in, counts as failed. Certificates are verified as Qt does by
// default; a reply longer than 64 KB, once decompressed, fails at once.
namespace ServiceRequest {

using Fields = QList<std::pair<QString, QString>>;
using Done = std::function<void(bool answered, const QString& reply)>;

constexpr int DefaultTimeoutMs = 15000;

// `base` (scheme and host, as a setting holds it) with `path` and the
// percent-encoded query of `fields` in their order; empty for an empty base.
QUrl address(const QString& base, const QString& path, const Fields& fields = {});

// The form body of `fields`, each name and value percent-encoded.
QByteArray formBody(const Fields& fields);

// Secrets go only over HTTPS, or in plain HTTP to this machine (test services).
bool carriesSecrets(const QUrl& url);

// A context for the requests of `window` that ends as the window closes, not
// only once it is deleted: no reply reaches a window that is going.
QObject* untilClosed(QWidget* window);

void get(const QUrl& url, QObject* context, Done done, int timeoutMs = DefaultTimeoutMs);
// A form POST; refused (done with false at once, later) unless carriesSecrets,
// and so is every redirect it is sent on.
void postForm(
    const QUrl& url, const Fields& fields, QObject* context, Done done, int timeoutMs = DefaultTimeoutMs);

}
