#include "platform/VoiceModemLine.h"

#include "CadmerTestMedia.h"

#include <QSocketNotifier>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

namespace {

// The modem's side of a pseudo-terminal: what the line writes arrives here,
// and what a modem would answer is written back.
class ModemPeer {
public:
    ModemPeer()
    {
        m_master = ::posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
        ::grantpt(m_master);
        ::unlockpt(m_master);
        m_name = QString::fromLocal8Bit(::ptsname(m_master));
        termios raw {};
        ::tcgetattr(m_master, &raw);
        ::cfmakeraw(&raw);
        ::tcsetattr(m_master, TCSANOW, &raw);
    }
    ~ModemPeer() { ::close(m_master); }

    QString portName() const { return m_name; }

    // Serves events until the line has written `command` (with its CR); true when it has.
    bool expect(const QByteArray& command)
    {
        bool heard = false;
        serveUntil(
            [&] {
                char buffer[256];
                ssize_t n;
                while ((n = ::read(m_master, buffer, sizeof buffer)) > 0)
                    m_heard.append(buffer, n);
                const qsizetype at = m_heard.indexOf(command + '\r');
                if (at >= 0 && !heard) {
                    m_heard.remove(0, at + command.size() + 1);
                    heard = true;
                }
                return heard;
            },
            3000);
        return heard;
    }
    void say(const QByteArray& bytes)
    {
        ASSERT_EQ(::write(m_master, bytes.constData(), bytes.size()), bytes.size());
    }
    void answer(const QByteArray& command, const QByteArray& reply)
    {
        ASSERT_TRUE(expect(command)) << command.constData() << " not sent; heard " << m_heard.constData();
        say("\r\n" + reply + "\r\n");
    }

private:
    int m_master = -1;
    QString m_name;
    QByteArray m_heard;
};

}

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
