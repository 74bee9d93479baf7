#include "MpvLog.h"

#include "platform/Log.h"

#include <QRegularExpression>
#include <mpv/client.h>

namespace {
// mpv names the addresses it fails to open: a stream's user name and password stay out of the log.
QString withoutCredentials(QString text)
{
    static const QRegularExpression userInfo(QStringLiteral(R"(([A-Za-z][A-Za-z0-9+.-]*://)[^/\s@]*@)"));
    return text.replace(userInfo, QStringLiteral("\\1"));
}
}

void MpvLog::requestWarnings(mpv_handle* mpv)
{
    checked(mpv_request_log_messages(mpv, "warn"), "request_log_messages");
}

bool MpvLog::forward(const mpv_event& event)
{
    if (event.event_id != MPV_EVENT_LOG_MESSAGE) return false;
    const auto* message = static_cast<const mpv_event_log_message*>(event.data);
    const QString text = QString::fromUtf8(message->prefix) + ": "
        + withoutCredentials(QString::fromUtf8(message->text).trimmed());
    if (message->log_level <= MPV_LOG_LEVEL_ERROR)
        qCCritical(logMpv).noquote() << text;
    else
        qCWarning(logMpv).noquote() << text;
    return true;
}

int MpvLog::checked(int result, const char* call, const QByteArray& what)
{
    if (result < 0)
        qCWarning(logMpv).noquote() << call << withoutCredentials(QString::fromUtf8(what))
                                    << "failed:" << mpv_error_string(result);
    return result;
}

void MpvLog::checkReply(const mpv_event& event)
{
    if ((event.event_id == MPV_EVENT_COMMAND_REPLY || event.event_id == MPV_EVENT_SET_PROPERTY_REPLY)
        && event.error < 0)
        checked(event.error, mpv_event_name(event.event_id));
}
