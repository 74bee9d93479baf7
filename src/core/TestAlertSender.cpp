/*
 * Keeps one process-wide sender in a function-local static, built on first use, and hands each
 * test alert to it.
 */
#include "TestAlertSender.h"

namespace {
TestAlertSender::Sender& sender()
{
    static TestAlertSender::Sender set;
    return set;
}
}

void TestAlertSender::set(Sender s) { sender() = std::move(s); }

bool TestAlertSender::send(const QString& webhook, const QString& command, const QString& channel, Told told)
{
    if (!sender()) return false;
    sender()(webhook, command, channel, std::move(told));
    return true;
}
