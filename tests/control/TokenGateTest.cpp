// The token gate: the right token always gets in, whatever its address did
// before and whatever others try meanwhile; wrong tokens checked slow their
// address's refusals, requests without a token count for nothing.
#include "control/TokenGate.h"

#include "FakeProgram.h"
#include "platform/SecretCode.h"
#include "support/HttpAsk.h"
#include "support/ServeUntil.h"

#include <QHostAddress>
#include <gtest/gtest.h>
#include <optional>

namespace {

const QHostAddress Here("127.0.0.1");

// The gate's verdict on `token` from `peer`, served until it comes.
struct Asked {
    std::optional<bool> admitted;
};

std::shared_ptr<Asked> ask(
    TokenGate& gate, QObject& context, const QHostAddress& peer, const QByteArray& token)
{
    auto asked = std::make_shared<Asked>();
    gate.check(peer, token, &context, [asked](bool admitted) { asked->admitted = admitted; });
    return asked;
}

bool verdict(TokenGate& gate, const QHostAddress& peer, const QByteArray& token)
{
    QObject context;
    const auto asked = ask(gate, context, peer, token);
    EXPECT_TRUE(serveUntil([&] { return asked->admitted.has_value(); }, 20000)) << token.toStdString();
    return asked->admitted.value_or(false);
}

}

// Four wrong tokens and four requests without one from the right client's
// own address, then the right token: answered at once, every time.
TEST(TokenGate, TheRightTokenGetsInAfterWrongOnesAndRequestsWithoutOne)
{
    FakeApi fake;
    for (int i = 0; i < 4; ++i) {
        const HttpReply wrong
            = rawHttp(fake.port(), httpRequest("GET", "/api/v1/status", "wrong-" + QByteArray::number(i)));
        EXPECT_EQ(wrong.status, 401);
        EXPECT_TRUE(wrong.body.contains("\"code\":\"token-refused\"")) << wrong.body.toStdString();
        EXPECT_EQ(rawHttp(fake.port(), httpRequest("GET", "/api/v1/status")).status, 401);
    }
    int answered = 0;
    qint64 slowestMs = 0;
    for (int i = 0; i < 20; ++i) {
        const HttpReply reply = rawHttp(fake.port(), httpRequest("GET", "/api/v1/status", FakeApi::Token));
        answered += reply.status == 200;
        slowestMs = std::max(slowestMs, reply.tookMs);
    }
    EXPECT_EQ(answered, 20);
    // One check of the sealed hash at most, however slow the sanitizers make it.
    EXPECT_LT(slowestMs, 1500);
}

TEST(TokenGate, SlowsTheRefusalsOfAnAddressThatGuessesAndOnlyThose)
{
    TokenGate gate;
    gate.setSealedToken(SecretCode::hashText("right"));
    const QHostAddress guesser("127.0.0.2");
    for (int i = 0; i < 10; ++i)
        EXPECT_FALSE(verdict(gate, guesser, {}));
    EXPECT_EQ(gate.freshChecks(), 0) << "no token is no guess";
    EXPECT_EQ(gate.refusalDelayMs(guesser, "next"), 0);

    for (int i = 0; i < TokenGate::FailuresBeforeSlowing; ++i)
        EXPECT_FALSE(verdict(gate, guesser, "guess-" + QByteArray::number(i)));
    EXPECT_EQ(gate.refusalDelayMs(guesser, "next"), TokenGate::FirstDelayMs);
    EXPECT_EQ(gate.refusalDelayMs(Here, "next"), 0) << "another address is not slowed";
    EXPECT_EQ(gate.refusalDelayMs(Here, "guess-0"), 0) << "a token failed once is not slowed";

    // A token refused before is refused unchecked, and counts no further failure.
    const int checks = gate.freshChecks();
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(verdict(gate, guesser, "guess-0"));
    EXPECT_EQ(gate.freshChecks(), checks);
    EXPECT_EQ(gate.refusalDelayMs(guesser, "next"), TokenGate::FirstDelayMs);

    // The right token from the guessing address is checked, and ends its slowing.
    EXPECT_TRUE(verdict(gate, guesser, "right"));
    EXPECT_EQ(gate.refusalDelayMs(guesser, "next"), 0);
}

// Eight addresses queue four fresh guesses each; the right token from a
// ninth waits for one check of each address at most, not for all of them.
TEST(TokenGate, ChecksTakeTurnsByAddress)
{
    TokenGate gate;
    gate.setSealedToken(SecretCode::hashText("right"));
    QObject context;
    std::vector<std::shared_ptr<Asked>> guesses;
    for (int address = 2; address <= 9; ++address)
        for (int i = 0; i < 4; ++i)
            guesses.push_back(ask(gate, context, QHostAddress(QStringLiteral("127.0.0.%1").arg(address)),
                "guess-" + QByteArray::number(address * 10 + i)));
    int checksBefore = -1;
    auto right = std::make_shared<Asked>();
    gate.check(Here, "right", &context, [&, right](bool admitted) {
        right->admitted = admitted;
        checksBefore = gate.freshChecks();
    });
    ASSERT_TRUE(serveUntil([&] { return right->admitted.has_value(); }, 30000));
    EXPECT_TRUE(*right->admitted);
    EXPECT_LE(checksBefore, 9 + 1) << "its turn came after a check of each address";
    ASSERT_TRUE(serveUntil(
        [&] {
            return std::all_of(
                guesses.begin(), guesses.end(), [](const auto& g) { return g->admitted.has_value(); });
        },
        30000));
    EXPECT_EQ(gate.waitingChecks(), 0);
    for (const auto& guess : guesses)
        EXPECT_EQ(guess->admitted, std::optional<bool>(false));
}
