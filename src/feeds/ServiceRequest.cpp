/*
 * Sends GET and form POST requests through one shared network manager and reports each result
 * through the caller's callback. get and postForm check the address first, then build the request
 * and pass its reply to finish, which sets the time and size limits and ties the reply to its
 * context. An address they refuse is reported from a zero timer, so the caller has returned before
 * it hears of the refusal. postForm also judges every redirect itself, since its form may carry a
 * login.
 */
#include "ServiceRequest.h"

#include "platform/Log.h"
#include "platform/ReplyBody.h"
#include "platform/ReplyDeadline.h"

#include <QCoreApplication>
#include <QHostAddress>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace ServiceRequest {

namespace {

constexpr qint64 ReplyLimit = 64 * 1024;

// The application object owns the manager and deletes it; the QPointer then reads null, so a later
// call makes a new manager instead of using a dangling one.
QNetworkAccessManager& manager()
{
    static QPointer<QNetworkAccessManager> shared;
    if (!shared) shared = new QNetworkAccessManager(QCoreApplication::instance());
    return *shared;
}

QByteArray encoded(const QString& text) { return QUrl::toPercentEncoding(text); }

void finish(QNetworkReply* reply, QObject* context, const Done& done, int timeoutMs)
{
    ReplyDeadline::arm(reply, timeoutMs);
    ReplyBody::bound(reply, ReplyLimit);
    // deleteLater waits for the event loop, so the handler connected below can still read the
    // finished reply.
    QObject::connect(reply, &QNetworkReply::finished, reply, &QObject::deleteLater);
    const QMetaObject::Connection toContext = QObject::connect(
        reply, &QNetworkReply::finished, context, [reply, done] {
            const QByteArray body = ReplyBody::take(reply);
            // An HTTP error status counts as a network error too, so the text of an error page
            // never reaches the caller.
            const bool answered = reply->error() == QNetworkReply::NoError;
            if (ReplyBody::tooLarge(reply))
                qCInfo(logFeeds) << "service reply too long, refused:" << reply->url().host();
            else if (!answered)
                qCInfo(logFeeds) << "service request failed:" << reply->url().host() << reply->errorString();
            done(answered, answered ? QString::fromUtf8(body) : QString());
        });
    // Without its context nobody hears the reply; it is dropped. `destroyed`
    // comes while the context is half gone and abort() finishes the reply at
    // once, so the context is cut off first.
    QObject::connect(context, &QObject::destroyed, reply, [reply, toContext] {
        QObject::disconnect(toContext);
        reply->abort();
    });
}

// Ends itself when its window is closed.
class WindowOpen : public QObject {
public:
    explicit WindowOpen(QWidget* window)
        : QObject(window)
    {
        window->installEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* event) override
    {
        // The filter runs before the window's own closeEvent. Nothing of this object may be
        // touched after the delete; returning false lets the close go on to the window.
        if (event->type() == QEvent::Close) delete this;
        return false;
    }
};

QNetworkRequest request(const QUrl& url, int timeoutMs)
{
    QNetworkRequest r = ReplyBody::checked(QNetworkRequest(url), ReplyLimit);
    // This limit starts anew whenever bytes move; the deadline armed in finish is what stops a
    // reply that trickles.
    r.setTransferTimeout(timeoutMs);
    r.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    return r;
}

// Every hop of a request that carries secrets goes over HTTPS, or stays on
// this machine; one that began over HTTPS never leaves it. Once `redirected`
// comes, the reply's address is already the next hop's: the scheme to keep is
// taken at the start.
void followSafeRedirectsOnly(QNetworkReply* reply)
{
    const bool overHttps = reply->url().scheme() == u"https";
    QObject::connect(reply, &QNetworkReply::redirected, reply, [reply, overHttps](const QUrl& next) {
        // A hop from https to plain http on localhost would pass carriesSecrets, so the downgrade
        // is tested apart.
        const bool downgrade = overHttps && next.scheme() != u"https";
        if (carriesSecrets(next) && !downgrade) {
            // Under the policy postForm sets, Qt follows a redirect only once this signal is
            // emitted.
            emit reply->redirectAllowed();
            return;
        }
        qCWarning(logFeeds) << "login redirect refused: not an HTTPS address:" << next.host();
        reply->abort();
    });
}

}

QUrl address(const QString& base, const QString& path, const Fields& fields)
{
    const QString trimmed = base.trimmed();
    if (trimmed.isEmpty()) return {};
    QUrl url(trimmed + path, QUrl::StrictMode);
    // Percent-encoding leaves plain ASCII, so Latin-1 loses nothing: the field q with "a b&c"
    // becomes q=a%20b%26c.
    if (!fields.isEmpty()) url.setQuery(QString::fromLatin1(formBody(fields)), QUrl::StrictMode);
    return url;
}

QByteArray formBody(const Fields& fields)
{
    QByteArray body;
    for (const auto& [name, value] : fields) {
        if (!body.isEmpty()) body += '&';
        body += encoded(name) + '=' + encoded(value);
    }
    return body;
}

bool carriesSecrets(const QUrl& url)
{
    if (!url.isValid()) return false;
    if (url.scheme() == u"https") return true;
    if (url.scheme() != u"http") return false;
    // A host name that is no literal address gives a null QHostAddress, which is not loopback;
    // hence the separate test for "localhost".
    const QHostAddress host(url.host());
    return url.host() == u"localhost" || host.isLoopback();
}

QObject* untilClosed(QWidget* window) { return new WindowOpen(window); }

void get(const QUrl& url, QObject* context, Done done, int timeoutMs)
{
    if (!url.isValid() || (url.scheme() != u"http" && url.scheme() != u"https")) {
        QTimer::singleShot(0, context, [done] { done(false, {}); });
        return;
    }
    finish(manager().get(request(url, timeoutMs)), context, done, timeoutMs);
}

void postForm(const QUrl& url, const Fields& fields, QObject* context, Done done, int timeoutMs)
{
    if (!carriesSecrets(url)) {
        qCWarning(logFeeds) << "login refused: not an HTTPS address:" << url.host();
        QTimer::singleShot(0, context, [done] { done(false, {}); });
        return;
    }
    QNetworkRequest r = request(url, timeoutMs);
    // Replaces the policy request() set, which would follow redirects without asking
    // followSafeRedirectsOnly.
    r.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::UserVerifiedRedirectPolicy);
    r.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/x-www-form-urlencoded"));
    QNetworkReply* reply = manager().post(r, formBody(fields));
    followSafeRedirectsOnly(reply);
    finish(reply, context, done, timeoutMs);
}

}
