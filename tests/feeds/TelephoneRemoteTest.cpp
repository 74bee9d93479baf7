#include "feeds/TelephoneRemote.h"

#include "FeedsFixture.h"
#include "engine/FeedsLink.h"
#include "feeds/OutputFeeds.h"
#include "platform/ModemPeer.h"
#include "platform/SecretCode.h"
#include "platform/TelephoneLine.h"
#include "platform/VoiceModemLine.h"
#include "support/ServeUntil.h"

#include <QLabel>
#include <QTimer>

namespace {

class Telephone : public FeedsFixture {
protected:
    void SetUp() override
    {
        FeedsFixture::SetUp();
        Settings.playout.SecretPhoneCode = SecretCode::hash(1234);
        TelephoneLines::setFactory([this] {
            auto made = std::make_unique<SimulatedTelephoneLine>();
            line = made.get();
            return made;
        });
        remote = std::make_unique<TelephoneRemote>(&panel, [this](int key) { keys << key; });
    }
    void TearDown() override
    {
        remote.reset();
        TelephoneLines::setFactory({});
        FeedsFixture::TearDown();
    }
    // The caller presses `keys`; an access code among them has been checked on return.
    void press(const QString& keys)
    {
        line->press(keys);
        ASSERT_TRUE(serveUntil([this] { return !remote->CheckingCode(); }));
    }
    // An answered call that has keyed the access code.
    void admitted()
    {
        line->ring();
        line->connectCall();
        press("0001234");
    }
    // A call through the voice modem's own parser on a pseudo-terminal, answered
    // and waiting for the caller's access code (1234567).
    void answeredOnTheModem()
    {
        modem = std::make_unique<ModemPeer>();
        TelephoneLines::setFactory([this] { return std::make_unique<VoiceModemLine>(modem->portName()); });
        remote = std::make_unique<TelephoneRemote>(&panel, [this](int key) { keys << key; });
        Settings.playout.SecretPhoneCode = SecretCode::hash(1234567);
        remote->TapiStart();
        ASSERT_TRUE(remote->LineOpen);
        modem->answer("ATZ", "OK");
        modem->answer("ATE0", "OK");
        modem->answer("AT+FCLASS=8", "OK");
        modem->say("\r\nRING\r\n");
        modem->answer("AT+VLS=1", "VCON");
        modem->answer("AT+VRX", "CONNECT");
        ASSERT_TRUE(serveUntil([this] { return remote->IdEntryMode; }, 3000));
    }
    // `pressed` as the modem reports the keys, each shielded by a DLE.
    static QByteArray shielded(const QByteArray& pressed)
    {
        QByteArray bytes;
        for (char key : pressed)
            bytes += QByteArray("\x10") + key;
        return bytes;
    }

    QWidget panel;
    std::unique_ptr<ModemPeer> modem; // outlives the line the remote opens on it
    std::unique_ptr<TelephoneRemote> remote;
    SimulatedTelephoneLine* line = nullptr;
    QList<int> keys;
};

}

TEST_F(Telephone, ACallIsAnsweredAndTheRightCodeOpensCommandMode)
{
    remote->TapiStart();
    remote->TapiStart();
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->calls(), QStringList { "open" });
    EXPECT_TRUE(remote->LineOpen);
    EXPECT_TRUE(panel.isHidden());

    line->ring();
    EXPECT_EQ(remote->Label4->text(), "Connecting...");
    EXPECT_FALSE(panel.isHidden());
    line->connectCall();
    EXPECT_EQ(line->calls(), QStringList({ "open", "answer", "monitorDigits" }));
    EXPECT_EQ(remote->Label4->text(), "Enter ID");
    EXPECT_TRUE(remote->Label3->isHidden());
    EXPECT_TRUE(remote->TMRtAPI->isActive());

    // Star and hash do not count towards the seven digits.
    press("000*#12");
    EXPECT_TRUE(remote->IdEntryMode);
    press("34");
    EXPECT_TRUE(remote->CommandMode);
    EXPECT_EQ(remote->Label4->text(), "Enter Command");
    EXPECT_FALSE(remote->Label3->isHidden());
    EXPECT_EQ(remote->Label3->text(), "");
}

TEST_F(Telephone, CommandsBecomeOperatorKeys)
{
    remote->TapiStart();
    admitted();
    press("66"
          "88"
          "99"
          "33"
          "11"
          "22"
          "77"
          "12");
    EXPECT_EQ(keys, QList<int>({ 119, 120, 121, 116, 114, 115, 113 }));
    EXPECT_EQ(remote->Label3->text(), "");
    // 00 hangs up; the line is re-armed, ready for the next call.
    press("00");
    EXPECT_EQ(line->calls().mid(line->calls().size() - 2), QStringList({ "shutDown", "open" }));
    EXPECT_TRUE(remote->LineOpen);
    EXPECT_TRUE(panel.isHidden());
    EXPECT_FALSE(remote->CommandMode);
}

TEST_F(Telephone, AWrongCodeEndsTheCallAndThreeCloseTheLineForTenMinutes)
{
    remote->TapiStart();
    for (int wrong = 1; wrong <= 2; ++wrong) {
        line->ring();
        line->connectCall();
        press("0001235");
        EXPECT_FALSE(remote->CommandMode);
        EXPECT_TRUE(remote->LineOpen) << wrong;
    }
    line->ring();
    line->connectCall();
    press("9999999");
    EXPECT_FALSE(remote->LineOpen);
    EXPECT_TRUE(remote->LockedOut());
    remote->TapiStart();
    EXPECT_FALSE(remote->LineOpen);
    // Ten minutes on, the line opens again, and a right code is taken.
    remote->tmrLockOut_Timer();
    EXPECT_TRUE(remote->LineOpen);
    admitted();
    EXPECT_TRUE(remote->CommandMode);
    EXPECT_EQ(remote->WrongCodes, 0);
}

TEST_F(Telephone, NoCodeSetAdmitsNobody)
{
    for (const QString& stored : { QString(), QStringLiteral("0"), SecretCode::hash(0) }) {
        Settings.playout.SecretPhoneCode = stored;
        remote = std::make_unique<TelephoneRemote>(&panel, [this](int key) { keys << key; });
        remote->TapiStart();
        line->ring();
        line->connectCall();
        press("0000000");
        EXPECT_FALSE(remote->CommandMode);
    }
}

TEST_F(Telephone, ThirtyIdleSecondsEndTheCallAndAnyKeyKeepsItAlive)
{
    remote->TapiStart();
    line->ring();
    line->connectCall();
    press("123456");
    for (int s = 1; s < 30; ++s)
        remote->TMRtAPI_Timer();
    EXPECT_EQ(remote->Label5->text(), "29");
    EXPECT_TRUE(remote->IdEntryMode);
    remote->TMRtAPI_Timer();
    EXPECT_FALSE(remote->TMRtAPI->isActive());
    EXPECT_EQ(line->calls().last(), "open");

    admitted();
    for (int s = 1; s < 30; ++s) {
        remote->TMRtAPI_Timer();
        press("*");
    }
    remote->TMRtAPI_Timer();
    EXPECT_TRUE(remote->CommandMode);
}

TEST_F(Telephone, TheCallerGoingAndTheLineClosingReArm)
{
    remote->TapiStart();
    admitted();
    line->hangUp();
    EXPECT_FALSE(remote->CommandMode);
    EXPECT_EQ(line->calls().mid(line->calls().size() - 2), QStringList({ "shutDown", "open" }));
    line->close();
    EXPECT_EQ(line->calls().mid(line->calls().size() - 2), QStringList({ "shutDown", "open" }));
    // D closes the line from any state; D with no call just closes it.
    remote->OffTheLine();
    EXPECT_FALSE(remote->LineOpen);
    EXPECT_EQ(line->calls().last(), "shutDown");
}

TEST_F(Telephone, TheOutputWindowOpensAndClosesItsLineThroughTheLink)
{
    frmPlay& play = goOnAir();
    Links::call(&FeedsLink::TapiStart);
    TelephoneRemote* onAir = OutputFeeds::remote(false);
    ASSERT_NE(onAir, nullptr);
    EXPECT_EQ(onAir->PICtapi, play.PICtapi);
    EXPECT_TRUE(onAir->LineOpen);
    Links::call(&FeedsLink::OffTheLine);
    EXPECT_FALSE(onAir->LineOpen);
    // A line that cannot open stays closed, and nothing is said.
    line->setAvailable(false);
    MessageSink::clear();
    Links::call(&FeedsLink::TapiStart);
    EXPECT_FALSE(onAir->LineOpen);
    EXPECT_TRUE(MessageSink::shown().isEmpty());
}

TEST_F(Telephone, TheCodeIsCheckedOffTheUIThreadOneAtATimeAndKeysMeanwhileWait)
{
    remote->TapiStart();
    line->ring();
    line->connectCall();
    // The code and a command in one burst: the check runs behind, the command waits for it.
    line->press("000123466");
    EXPECT_TRUE(remote->CheckingCode());
    EXPECT_FALSE(remote->CommandMode);
    EXPECT_TRUE(keys.isEmpty());
    ASSERT_TRUE(serveUntil([&] { return !remote->CheckingCode(); }));
    EXPECT_TRUE(remote->CommandMode);
    EXPECT_EQ(keys, QList<int> { 119 });

    // A hundred keys at once start one check; the call ends on the wrong code and the rest count no more.
    press("00");
    const int checks = remote->CodeChecks;
    line->ring();
    line->connectCall();
    press(QString(100, u'1'));
    EXPECT_EQ(remote->CodeChecks, checks + 1);
    EXPECT_EQ(remote->WrongCodes, 1);
    EXPECT_FALSE(remote->IdEntryMode);
    EXPECT_TRUE(remote->LineOpen);
}

TEST_F(Telephone, NothingCountsAfterTheCallHasEndedOrDuringTheLockOut)
{
    remote->TapiStart();
    // The caller hangs up while the code is checked.
    line->ring();
    line->connectCall();
    line->press("0001234");
    line->hangUp();
    press("66");
    EXPECT_FALSE(remote->CommandMode);
    EXPECT_TRUE(keys.isEmpty());
    // 00 and a command in one burst: the command belongs to the call that ended.
    admitted();
    press("0066");
    EXPECT_TRUE(keys.isEmpty());

    for (int wrong = 0; wrong < 3; ++wrong) {
        line->ring();
        line->connectCall();
        press("1111111");
    }
    ASSERT_TRUE(remote->LockedOut());
    const int checks = remote->CodeChecks;
    line->connectCall();
    press("000123466");
    EXPECT_EQ(remote->CodeChecks, checks);
    EXPECT_FALSE(remote->CommandMode);
    EXPECT_TRUE(keys.isEmpty());
    EXPECT_EQ(remote->Label3->text(), "");
}

// The burst of a caller trying codes, through the voice modem's own parser on a pseudo-terminal.
TEST_F(Telephone, ABurstOfCodesThroughTheModemEndsWithTheFirstWrongOne)
{
    ASSERT_NO_FATAL_FAILURE(answeredOnTheModem());

    modem->say(shielded("1111111222222233333331234567"
                        "66"));
    ASSERT_TRUE(serveUntil([&] { return remote->WrongCodes == 1 && !remote->CheckingCode(); }, 5000));
    // The call ended: the line hung up once and waits for the next call.
    EXPECT_TRUE(modem->expect("ATH0"));
    EXPECT_TRUE(modem->expect("ATZ"));
    serveUntil([] { return false; }, 200);
    EXPECT_EQ(remote->CodeChecks, 1);
    EXPECT_FALSE(remote->LockedOut());
    EXPECT_FALSE(remote->CommandMode);
    EXPECT_TRUE(keys.isEmpty());
}

// A caller who hangs up while the access code is checked: the modem, still
// receiving, is told to stop before it is told to hang up.
TEST_F(Telephone, ACallerWhoHangsUpDuringTheCodeCheckEndsReceptionBeforeTheHangUp)
{
    ASSERT_NO_FATAL_FAILURE(answeredOnTheModem());

    modem->say(shielded("1234567"));
    ASSERT_TRUE(serveUntil([&] { return remote->CheckingCode(); }, 3000));
    modem->say(shielded("l"));
    ASSERT_TRUE(serveUntil([&] { return modem->heard().contains("ATH0\r"); }, 3000));
    EXPECT_TRUE(modem->heard().startsWith("\x10!\rATH0\r")) << modem->heard().toHex().constData();
    // The line waits for the next call, and the check that ends late admits nobody.
    EXPECT_TRUE(modem->expect("ATZ"));
    ASSERT_TRUE(serveUntil([&] { return !remote->CheckingCode(); }, 3000));
    EXPECT_FALSE(remote->CommandMode);
}
