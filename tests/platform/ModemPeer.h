#pragma once

#include "support/ServeUntil.h"

#include <QByteArray>
#include <QString>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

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
        bool found = false;
        serveUntil(
            [&] {
                const qsizetype at = heard().indexOf(command + '\r');
                if (at >= 0 && !found) {
                    m_heard.remove(0, at + command.size() + 1);
                    found = true;
                }
                return found;
            },
            3000);
        return found;
    }
    // Everything the line has written and no expect() has taken yet.
    QByteArray heard()
    {
        char buffer[256];
        ssize_t n;
        while ((n = ::read(m_master, buffer, sizeof buffer)) > 0)
            m_heard.append(buffer, n);
        return m_heard;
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
