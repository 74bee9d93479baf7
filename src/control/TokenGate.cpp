#include "TokenGate.h"

#include "platform/SecretCode.h"

#include <QMessageAuthenticationCode>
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

template <typename Key, typename Failures>
int slowingOf(const QHash<Key, Failures>& failures, const Key& key, qint64 now)
{
    const auto f = failures.constFind(key);
    if (f == failures.cend() || now - f->lastMs >= TokenGate::ForgetAfterMs) return 0;
    return f->count;
}

// One more failure of `key` at `now`; the table keeps its most recent keys.
template <typename Key, typename Failures>
void count(QHash<Key, Failures>& failures, const Key& key, qint64 now)
{
    if (!failures.contains(key) && failures.size() >= TokenGate::MostFailing) {
        failures.removeIf([now](const auto& f) { return now - f.value().lastMs >= TokenGate::ForgetAfterMs; });
        if (failures.size() >= TokenGate::MostFailing) {
            const auto oldest = std::min_element(failures.begin(), failures.end(),
                [](const Failures& a, const Failures& b) { return a.lastMs < b.lastMs; });
            failures.erase(oldest);
        }
    }
    Failures& f = failures[key];
    if (now - f.lastMs >= TokenGate::ForgetAfterMs) f.count = 0;
    ++f.count;
    f.lastMs = now;
}

int delayAfter(int failures)
{
    const int over = failures + 1 - TokenGate::FailuresBeforeSlowing;
    if (over <= 0) return 0;
    return over >= 6 ? TokenGate::MostDelayMs : std::min(TokenGate::MostDelayMs, TokenGate::FirstDelayMs << (over - 1));
}

}

TokenGate::TokenGate(QObject* parent)
    : QObject(parent)
    , m_key(32, '\0')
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

int TokenGate::delayMs(const QHostAddress& peer, const QByteArray& digest) const
{
    const qint64 now = m_clock.elapsed();
    return delayAfter(std::max(slowingOf(m_addressFailures, peer, now), slowingOf(m_tokenFailures, digest, now)));
}

int TokenGate::refusalDelayMs(const QHostAddress& peer, const QByteArray& token) const
{
    return delayMs(peer, digest(token));
}

void TokenGate::countFailure(const QHostAddress& peer, const QByteArray& digest)
{
    const qint64 now = m_clock.elapsed();
    count(m_addressFailures, peer, now);
    count(m_tokenFailures, digest, now);
}

void TokenGate::answer(const Waiting& waiting, bool admitted)
{
    if (!waiting.context) return;
    if (admitted) {
        m_addressFailures.remove(waiting.peer);
        deliver(waiting.context, 0, waiting.verdict, true);
    } else {
        deliver(waiting.context, delayMs(waiting.peer, waiting.digest), waiting.verdict, false);
    }
}

int TokenGate::waitingChecks() const
{
    int waiting = m_checking ? 1 : 0;
    for (const QList<Waiting>& checks : m_waiting)
        waiting += int(checks.size());
    return waiting;
}

void TokenGate::check(const QHostAddress& peer, const QByteArray& token, QObject* context, Verdict verdict)
{
    if (m_sealed.isEmpty() || token.isEmpty()) {
        deliver(context, 0, verdict, false);
        return;
    }
    Waiting waiting { peer, digest(token), QString::fromUtf8(token), context, std::move(verdict) };
    bool admitted = false;
    if (remembered(waiting.digest, &admitted)) {
        answer(waiting, admitted);
        return;
    }
    if (waitingChecks() >= MostWaiting) {
        answer(waiting, false);
        return;
    }
    if (!m_waiting.contains(peer)) m_turns.append(peer);
    m_waiting[peer].append(std::move(waiting));
    checkNext();
}

// The next address's first check, when none runs; one already answered meanwhile costs nothing.
void TokenGate::checkNext()
{
    while (!m_checking && !m_turns.isEmpty()) {
        const QHostAddress peer = m_turns.takeFirst();
        QList<Waiting>& checks = m_waiting[peer];
        Waiting next = checks.takeFirst();
        if (checks.isEmpty())
            m_waiting.remove(peer);
        else
            m_turns.append(peer);
        bool admitted = false;
        if (remembered(next.digest, &admitted)) {
            answer(next, admitted);
            continue;
        }
        if (!next.context) continue;
        m_checking = true;
        ++m_freshChecks;
        // The gate outlives the check: its end waits for the worker.
        m_checker->start([this, next = std::move(next), sealed = m_sealed]() mutable {
            const bool right = SecretCode::matchesText(sealed, next.secret);
            QMetaObject::invokeMethod(
                this,
                [this, next = std::move(next), sealed, right] {
                    m_checking = false;
                    // A token changed meanwhile leaves this answer unremembered, and uncounted.
                    if (sealed == m_sealed) {
                        remember(next.digest, right);
                        if (!right) countFailure(next.peer, next.digest);
                    }
                    answer(next, right);
                    checkNext();
                },
                Qt::QueuedConnection);
        });
    }
}
