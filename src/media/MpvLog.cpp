#include "MpvLog.h"

#include "platform/Log.h"

#include <QRegularExpression>
#include <alsa/error.h>
#include <cstdarg>
#include <mpv/client.h>
#include <mutex>

extern "C" {
#include <libavutil/log.h>
}

namespace {
// mpv names the addresses it fails to open: a stream's user name and password stay out of the log.
QString withoutCredentials(QString text)
{
    static const QRegularExpression userInfo(QStringLiteral(R"(([A-Za-z][A-Za-z0-9+.-]*://)[^/\s@]*@)"));
    return text.replace(userInfo, QStringLiteral("\\1"));
}

// FFmpeg's warnings and errors; its reports (a filter's summary at its end) are left out.
void takeFfmpegMessage(void* context, int level, const char* format, va_list arguments)
{
    if (level > AV_LOG_WARNING) return;
    char line[1024];
    int printPrefix = 1;
    av_log_format_line2(context, level, format, arguments, line, sizeof line, &printPrefix);
    const QString text = withoutCredentials(QString::fromUtf8(line).trimmed());
    if (text.isEmpty()) return;
    if (level <= AV_LOG_ERROR)
        qCCritical(logMpv).noquote() << "ffmpeg:" << text;
    else
        qCWarning(logMpv).noquote() << "ffmpeg:" << text;
}

// ALSA's lines say again, at length, why its output did not open, which the
// output's choice logs in one line.
void dropAlsaMessage(const char*, int, const char*, int, const char*, ...) { }
}

void MpvLog::destroy(mpv_handle* mpv)
{
    mpv_terminate_destroy(mpv);
    av_log_set_callback(&takeFfmpegMessage);
}

void MpvLog::quietSoundLibraries()
{
    static std::once_flag taken;
    std::call_once(taken, [] {
        snd_lib_error_set_handler(&dropAlsaMessage);
        // PipeWire's client writes through its own logger, which its environment quiets.
        if (!qEnvironmentVariableIsSet("PIPEWIRE_DEBUG")) qputenv("PIPEWIRE_DEBUG", "0");
    });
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
