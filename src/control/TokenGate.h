#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QHash>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <optional>

class QThreadPool;

// Whether a request's bearer token is the sealed ControlToken. The sealed
// hash takes tens of milliseconds to check, so it is checked on a worker
// thread, once per token: the token admitted and the last ones refused are
// remembered by a keyed digest of this run (never in the clear) and met
// again at no cost, compared in full whatever the first difference.
// A token not met before is always checked: its check waits its turn, the
// addresses taking turns one check each, so that no address's failures and
// no other client's guesses keep the right token out. A request without a
// token is no guess: it is refused at once and counts for nothing. Each
// wrong token checked counts as a failure of its address and of its digest;
// from the fourth failure in a row of either, each refusal is answered later,
// twice as late each time up to a bound. A refusal that needed no check
// (a token refused before) is slowed as far as the failures say, and renews
// none of them.
class TokenGate : public QObject {
    Q_OBJECT

public:
    static constexpr int FailuresBeforeSlowing = 3;
    static constexpr int FirstDelayMs = 500;
    static constexpr int MostDelayMs = 8000;
    static constexpr qint64 ForgetAfterMs = 60000;
    static constexpr int MostFailing = 256;
    static constexpr int RememberedRefusals = 16;
    // Checks waiting their turn at most; the listener's bound on connections keeps far below it.
    static constexpr int MostWaiting = 256;

    explicit TokenGate(QObject* parent = nullptr);
    ~TokenGate() override;

    // The token as the settings keep it (a SecretCode hash); empty admits nobody.
    void setSealedToken(const QString& sealed);

    using Verdict = std::function<void(bool admitted)>;
    // Runs `verdict` on this thread, later or at once, unless `context` is gone by then.
    void check(const QHostAddress& peer, const QByteArray& token, QObject* context, Verdict verdict);

    // The slow checks run so far.
    int freshChecks() const { return m_freshChecks; }
    // Checks waiting for their turn, the one running included.
    int waitingChecks() const;
    // How long the next refusal of `token` from `peer` waits.
    int refusalDelayMs(const QHostAddress& peer, const QByteArray& token) const;

private:
    struct Failures {
        int count = 0;
        qint64 lastMs = 0;
    };
    struct Waiting {
        QHostAddress peer;
        QByteArray digest;
        QString secret;
        QPointer<QObject> context;
        Verdict verdict;
    };
    QByteArray digest(const QByteArray& token) const;
    bool remembered(const QByteArray& digest, bool* admitted) const;
    void remember(const QByteArray& digest, bool admitted);
    void answer(const Waiting& waiting, bool admitted);
    void countFailure(const QHostAddress& peer, const QByteArray& digest);
    int delayMs(const QHostAddress& peer, const QByteArray& digest) const;
    void checkNext();

    QString m_sealed;
    QByteArray m_key;
    std::optional<QByteArray> m_admitted;
    QList<QByteArray> m_refused;
    QHash<QHostAddress, Failures> m_addressFailures;
    QHash<QByteArray, Failures> m_tokenFailures;
    // The addresses whose checks wait, in the order of their turns, and their checks.
    QList<QHostAddress> m_turns;
    QHash<QHostAddress, QList<Waiting>> m_waiting;
    bool m_checking = false;
    QElapsedTimer m_clock;
    QThreadPool* m_checker;
    int m_freshChecks = 0;
};
