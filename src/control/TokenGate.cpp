#include "TokenGate.h"

#include "platform/SecretCode.h"

#include <QMessageAuthenticationCode>
#include <QPointer>
#include <QRandomGenerator>
#include <QThreadPool>
#include <QTimer>
#include <algorithm>

namespace {

bool sameDigest(const QByteArray& a, const QByteArray& b)
{
    if (a.size() != b.size()) return false;
    int difference = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        difference |= a[i] ^ b[i];
    return difference == 0;
}

void deliver(QObject* context, int delayMs, const TokenGate::Verdict& verdict, bool admitted)
{
    if (delayMs <= 0) {
        verdict(admitted);
        return;
    }
    QTimer::singleShot(delayMs, context, [verdict, admitted] { verdict(admitted); });
}

}

TokenGate::TokenGate(QObject* parent)
    : QObject(parent)
    , m_key(32, '\0')
    , m_freshRate(FreshChecksBurst, FreshChecksPerSecond)
    , m_checker(new QThreadPool(this))
{
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(m_key.data()), m_key.size() / 4);
    m_checker->setMaxThreadCount(1);
    m_clock.start();
}

TokenGate::~TokenGate() { m_checker->waitForDone(); }

void TokenGate::setSealedToken(const QString& sealed)
{
    m_sealed = sealed;
    m_admitted.reset();
    m_refused.clear();
}

QByteArray TokenGate::digest(const QByteArray& token) const
{
    return QMessageAuthenticationCode::hash(token, m_key, QCryptographicHash::Sha256);
}

bool TokenGate::remembered(const QByteArray& digest, bool* admitted) const
{
    if (m_admitted && sameDigest(digest, *m_admitted)) {
        *admitted = true;
        return true;
    }
    *admitted = false;
    return std::any_of(m_refused.begin(), m_refused.end(), [&](const QByteArray& r) { return sameDigest(digest, r); });
}

void TokenGate::remember(const QByteArray& digest, bool admitted)
{
    if (admitted) {
        m_admitted = digest;
        return;
    }
    m_refused.append(digest);
    if (m_refused.size() > RememberedRefusals) m_refused.removeFirst();
}

bool TokenGate::slowed(const QHostAddress& peer) const
{
    const auto f = m_failures.constFind(peer);
    return f != m_failures.cend() && f->count >= FailuresBeforeSlowing && m_clock.elapsed() - f->lastMs < ForgetAfterMs;
}

int TokenGate::refusalDelayMs(const QHostAddress& peer) const
{
    const auto f = m_failures.constFind(peer);
    if (f == m_failures.cend() || m_clock.elapsed() - f->lastMs >= ForgetAfterMs) return 0;
    const int over = f->count + 1 - FailuresBeforeSlowing;
    if (over <= 0) return 0;
    return over >= 6 ? MostDelayMs : std::min(MostDelayMs, FirstDelayMs << (over - 1));
}

void TokenGate::admit(const QHostAddress& peer, QObject* context, const Verdict& verdict)
{
    m_failures.remove(peer);
    deliver(context, 0, verdict, true);
}

void TokenGate::refuse(const QHostAddress& peer, QObject* context, const Verdict& verdict)
{
    const int delay = refusalDelayMs(peer);
    const qint64 now = m_clock.elapsed();
    if (!m_failures.contains(peer) && m_failures.size() >= MostAddresses) {
        m_failures.removeIf([now](const auto& f) { return now - f.value().lastMs >= ForgetAfterMs; });
        if (m_failures.size() >= MostAddresses) {
            const auto oldest = std::min_element(m_failures.begin(), m_failures.end(),
                [](const Failures& a, const Failures& b) { return a.lastMs < b.lastMs; });
            m_failures.erase(oldest);
        }
    }
    Failures& f = m_failures[peer];
    if (now - f.lastMs >= ForgetAfterMs) f.count = 0;
    ++f.count;
    f.lastMs = now;
    deliver(context, delay, verdict, false);
}

void TokenGate::check(const QHostAddress& peer, const QByteArray& token, QObject* context, Verdict verdict)
{
    if (m_sealed.isEmpty() || token.isEmpty()) {
        refuse(peer, context, verdict);
        return;
    }
    const QByteArray key = digest(token);
    bool admitted = false;
    if (remembered(key, &admitted)) {
        if (admitted)
            admit(peer, context, verdict);
        else
            refuse(peer, context, verdict);
        return;
    }
    if (slowed(peer) || !m_freshRate.take(m_clock.elapsed())) {
        refuse(peer, context, verdict);
        return;
    }
    ++m_freshChecks;
    QPointer<QObject> waiting(context);
    // The gate outlives the check: its end waits for the worker.
    m_checker->start([=, this, sealed = m_sealed, secret = QString::fromUtf8(token)] {
        const bool right = SecretCode::matchesText(sealed, secret);
        QMetaObject::invokeMethod(
            this,
            [=, this] {
                // A token changed meanwhile leaves this answer unremembered.
                if (sealed == m_sealed) remember(key, right);
                if (!waiting) return;
                if (right)
                    admit(peer, waiting, verdict);
                else
                    refuse(peer, waiting, verdict);
            },
            Qt::QueuedConnection);
    });
}
