#include "platform/VoiceModemLine.h"

#include "ModemPeer.h"

namespace {

// A line on a modem of its own, with the call states and keys it reports.
struct ModemCall {
    ModemPeer modem;
    VoiceModemLine line { modem.portName() };
    QList<int> states;
    QString keys;

    ModemCall()
    {
        QObject::connect(&line, &TelephoneLine::callState, [this](int s) { states << s; });
        QObject::connect(&line, &TelephoneLine::digit, [this](int k) { keys += QChar(k); });
    }
    // Opens the line, the modem answering its set-up as a voice modem does.
    bool opened()
    {
        if (!line.open())
            return false;
        modem.answer("ATZ", "OK");
        modem.answer("ATE0", "OK");
        modem.answer("AT+FCLASS=8", "OK");
        return true;
    }
    // The operator takes the call and the modem connects the voice.
    void answerCall()
    {
        line.answer();
        modem.answer("AT+VLS=1", "VCON");
    }
};

}

TEST(VoiceModemLine, AnswersACallAndReportsTheKeysOfTheCaller)
{
    ModemCall call;
    ASSERT_TRUE(call.opened());

    call.modem.say("\r\nRING\r\n");
    ASSERT_TRUE(serveUntil([&] { return call.states == QList<int> { TelephoneLine::Offering }; }, 3000));
    call.answerCall();
    ASSERT_TRUE(serveUntil([&] { return call.states.size() == 2; }, 3000));
    EXPECT_EQ(call.states.last(), TelephoneLine::Connected);

    call.line.monitorDigits();
    call.modem.answer("AT+VRX", "CONNECT");
    // Sound, a DLE-shielded data byte and the keys 1, 2, *, #.
    call.modem.say(QByteArray("\x7f\x80\x10\x10\x01", 5)
        + "\x10"
          "1"
          "\x10"
          "2"
          "\x10*"
          "\x10#");
    ASSERT_TRUE(serveUntil([&] { return call.keys == "12*#"; }, 3000)) << call.keys.toStdString();
    // Busy tone: the caller has gone.
    call.modem.say("\x10"
                   "b");
    ASSERT_TRUE(serveUntil([&] { return call.states.size() == 3; }, 3000));
    EXPECT_EQ(call.states.last(), TelephoneLine::Idle);

    call.line.shutDown();
    EXPECT_TRUE(call.modem.expect("ATH0"));
}

TEST(VoiceModemLine, NoPortNoLine)
{
    EXPECT_FALSE(VoiceModemLine("").open());
    EXPECT_FALSE(VoiceModemLine("/dev/no-such-modem").open());
}

TEST(VoiceModemLine, ACommandWithoutAnAnswerIsGivenUp)
{
    ModemCall call;
    ASSERT_TRUE(call.line.open());
    ASSERT_TRUE(call.modem.expect("ATZ"));
    call.line.tmrReply_Timer();
    EXPECT_TRUE(call.modem.expect("ATE0"));
    call.modem.say("\r\nNO CARRIER\r\n");
    call.line.shutDown();
}

TEST(VoiceModemLine, ReceptionStartsOnceAndEndsWithOneShieldedAbort)
{
    ModemCall call;
    // As the remote does: a connected call has its keys watched.
    QObject::connect(&call.line, &TelephoneLine::callState, [&](int s) {
        if (s == TelephoneLine::Connected) call.line.monitorDigits();
    });
    ASSERT_TRUE(call.opened());
    call.answerCall();
    call.modem.answer("AT+VRX", "CONNECT");
    call.modem.say("\x10"
                   "5");
    ASSERT_TRUE(serveUntil([&] { return call.keys == "5"; }, 3000));

    call.line.shutDown();
    EXPECT_EQ(call.modem.heard(), QByteArray("\x10!\rATH0\r"));
}

// The modem goes on receiving after it reports that the caller has gone: the
// hang-up is sent only after reception is ended, however the call ended. A
// modem that ended reception itself (DLE ETX) is not told again.
TEST(VoiceModemLine, HangingUpEndsReceptionFirstWheneverItWasStarted)
{
    struct Case {
        const char* name;
        QByteArray modemSays; // after AT+VRX
        bool connect;
        bool callerGone;
        QByteArray hangUp;
        bool givenUp = false; // AT+VRX never confirmed within the reply time
    };
    const auto shielded = [](char code) { return QByteArray(1, '\x10') + code; };
    const QByteArray abortThenHangUp("\x10!\rATH0\r");
    for (const Case& c : { Case { "busy tone", shielded('b'), true, true, abortThenHangUp },
             { "dial tone", shielded('d'), true, true, abortThenHangUp },
             { "loop break", shielded('l'), true, true, abortThenHangUp },
             { "keys, then the operator", shielded('4'), true, false, abortThenHangUp },
             { "not yet connected", "", false, false, abortThenHangUp },
             { "never confirmed", "", false, false, abortThenHangUp, true },
             { "reception ended by the modem", shielded('\x03'), true, false, "\rATH0\r" } }) {
        ModemCall call;
        ASSERT_TRUE(call.opened()) << c.name;
        call.answerCall();
        call.line.monitorDigits();
        if (c.connect) {
            call.modem.answer("AT+VRX", "CONNECT");
            call.modem.say(c.modemSays + shielded('9'));
            // The key after the code shows that the code has been taken.
            ASSERT_TRUE(serveUntil([&] { return call.keys.endsWith('9'); }, 3000)) << c.name;
        } else {
            ASSERT_TRUE(call.modem.expect("AT+VRX")) << c.name;
            if (c.givenUp) call.line.tmrReply_Timer();
        }
        EXPECT_EQ(call.states.contains(TelephoneLine::Idle), c.callerGone) << c.name;
        call.line.shutDown();
        EXPECT_EQ(call.modem.heard(), c.hangUp) << c.name;
    }
}
