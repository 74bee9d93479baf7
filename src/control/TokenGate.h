#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QHash>
#include <QHostAddress>
#include <QObject>
#include <QString>
#include <functional>
#include <optional>

#include "feeds/AcceptRate.h"

class QThreadPool;

// Whether a request's bearer token is the sealed ControlToken. The sealed
// hash takes a tenth of a second to check, so it is checked on a worker
// thread, once per token: the token admitted and the last ones refused are
// remembered by a keyed digest of this run (never in the clear) and met
// again at no cost, compared in full whatever the first difference. Fresh
// tokens are checked at a bounded rate. An address that keeps failing is
// slowed: from its fourth failure in a row, each refusal is answered later,
// twice as late each time up to a bound, and it gets no fresh check meanwhile.
class TokenGate : public QObject {
    Q_OBJECT

public:
    static constexpr int FailuresBeforeSlowing = 3;
    static constexpr int FirstDelayMs = 500;
    static constexpr int MostDelayMs = 8000;
    static constexpr qint64 ForgetAfterMs = 60000;
    static constexpr int MostAddresses = 256;
    static constexpr int RememberedRefusals = 16;
    static constexpr int FreshChecksBurst = 3;
    static constexpr int FreshChecksPerSecond = 1;

    explicit TokenGate(QObject* parent = nullptr);
    ~TokenGate() override;

    // The token as the settings keep it (a SecretCode hash); empty admits nobody.
    void setSealedToken(const QString& sealed);

    using Verdict = std::function<void(bool admitted)>;
    // Runs `verdict` on this thread, later or at once, unless `context` is gone by then.
    void check(const QHostAddress& peer, const QByteArray& token, QObject* context, Verdict verdict);

    // The slow checks run so far.
    int freshChecks() const { return m_freshChecks; }
    // How long the next refusal of `peer` waits.
    int refusalDelayMs(const QHostAddress& peer) const;

private:
    struct Failures {
        int count = 0;
        qint64 lastMs = 0;
    };
    QByteArray digest(const QByteArray& token) const;
    bool remembered(const QByteArray& digest, bool* admitted) const;
    void remember(const QByteArray& digest, bool admitted);
    void admit(const QHostAddress& peer, QObject* context, const Verdict& verdict);
    void refuse(const QHostAddress& peer, QObject* context, const Verdict& verdict);
    bool slowed(const QHostAddress& peer) const;

    QString m_sealed;
    QByteArray m_key;
    std::optional<QByteArray> m_admitted;
    QList<QByteArray> m_refused;
    QHash<QHostAddress, Failures> m_failures;
    QElapsedTimer m_clock;
    AcceptRate m_freshRate;
    QThreadPool* m_checker;
    int m_freshChecks = 0;
};
