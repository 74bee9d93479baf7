#include "platform/VoiceModemLine.h"

#include "ModemPeer.h"

TEST(VoiceModemLine, AnswersACallAndReportsTheKeysOfTheCaller)
{
    ModemPeer modem;
    VoiceModemLine line(modem.portName());
    QList<int> states;
    QString keys;
    QObject::connect(&line, &TelephoneLine::callState, [&](int s) { states << s; });
    QObject::connect(&line, &TelephoneLine::digit, [&](int c) { keys += QChar(c); });

    ASSERT_TRUE(line.open());
    modem.answer("ATZ", "OK");
    modem.answer("ATE0", "OK");
    modem.answer("AT+FCLASS=8", "OK");

    modem.say("\r\nRING\r\n");
    ASSERT_TRUE(serveUntil([&] { return states == QList<int> { TelephoneLine::Offering }; }, 3000));
    line.answer();
    modem.answer("AT+VLS=1", "VCON");
    ASSERT_TRUE(serveUntil([&] { return states.size() == 2; }, 3000));
    EXPECT_EQ(states.last(), TelephoneLine::Connected);

    line.monitorDigits();
    modem.answer("AT+VRX", "CONNECT");
    // Sound, a DLE-shielded data byte and the keys 1, 2, *, #.
    modem.say(QByteArray("\x7f\x80\x10\x10\x01", 5)
        + "\x10"
          "1"
          "\x10"
          "2"
          "\x10*"
          "\x10#");
    ASSERT_TRUE(serveUntil([&] { return keys == "12*#"; }, 3000)) << keys.toStdString();
    // Busy tone: the caller has gone.
    modem.say("\x10"
              "b");
    ASSERT_TRUE(serveUntil([&] { return states.size() == 3; }, 3000));
    EXPECT_EQ(states.last(), TelephoneLine::Idle);

    line.shutDown();
    EXPECT_TRUE(modem.expect("ATH0"));
}

TEST(VoiceModemLine, NoPortNoLine)
{
    EXPECT_FALSE(VoiceModemLine("").open());
    EXPECT_FALSE(VoiceModemLine("/dev/no-such-modem").open());
}

TEST(VoiceModemLine, ACommandWithoutAnAnswerIsGivenUp)
{
    ModemPeer modem;
    VoiceModemLine line(modem.portName());
    ASSERT_TRUE(line.open());
    ASSERT_TRUE(modem.expect("ATZ"));
    line.tmrReply_Timer();
    EXPECT_TRUE(modem.expect("ATE0"));
    modem.say("\r\nNO CARRIER\r\n");
    line.shutDown();
}

TEST(VoiceModemLine, ReceptionStartsOnceAndEndsWithOneShieldedAbort)
{
    ModemPeer modem;
    VoiceModemLine line(modem.portName());
    QString keys;
    // As the remote does: a connected call has its keys watched.
    QObject::connect(&line, &TelephoneLine::callState, [&](int s) {
        if (s == TelephoneLine::Connected) line.monitorDigits();
    });
    QObject::connect(&line, &TelephoneLine::digit, [&](int c) { keys += QChar(c); });
    ASSERT_TRUE(line.open());
    modem.answer("ATZ", "OK");
    modem.answer("ATE0", "OK");
    modem.answer("AT+FCLASS=8", "OK");
    line.answer();
    modem.answer("AT+VLS=1", "VCON");
    modem.answer("AT+VRX", "CONNECT");
    modem.say("\x10"
              "5");
    ASSERT_TRUE(serveUntil([&] { return keys == "5"; }, 3000));

    line.shutDown();
    EXPECT_EQ(modem.heard(), QByteArray("\x10!\rATH0\r"));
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
    };
    const auto shielded = [](char code) { return QByteArray(1, '\x10') + code; };
    const QByteArray abortThenHangUp("\x10!\rATH0\r");
    for (const Case& c : { Case { "busy tone", shielded('b'), true, true, abortThenHangUp },
             { "dial tone", shielded('d'), true, true, abortThenHangUp },
             { "loop break", shielded('l'), true, true, abortThenHangUp },
             { "keys, then the operator", shielded('4'), true, false, abortThenHangUp },
             { "not yet connected", "", false, false, abortThenHangUp },
             { "reception ended by the modem", shielded('\x03'), true, false, "\rATH0\r" } }) {
        ModemPeer modem;
        VoiceModemLine line(modem.portName());
        QList<int> states;
        QString keys;
        QObject::connect(&line, &TelephoneLine::callState, [&](int s) { states << s; });
        QObject::connect(&line, &TelephoneLine::digit, [&](int k) { keys += QChar(k); });
        ASSERT_TRUE(line.open());
        modem.answer("ATZ", "OK");
        modem.answer("ATE0", "OK");
        modem.answer("AT+FCLASS=8", "OK");
        line.answer();
        modem.answer("AT+VLS=1", "VCON");
        line.monitorDigits();
        if (c.connect) {
            modem.answer("AT+VRX", "CONNECT");
            modem.say(c.modemSays + shielded('9'));
            // The key after the code shows that the code has been taken.
            ASSERT_TRUE(serveUntil([&] { return keys.endsWith('9'); }, 3000)) << c.name;
        } else {
            ASSERT_TRUE(modem.expect("AT+VRX")) << c.name;
        }
        EXPECT_EQ(states.contains(TelephoneLine::Idle), c.callerGone) << c.name;
        line.shutDown();
        EXPECT_EQ(modem.heard(), c.hangUp) << c.name;
    }
}
