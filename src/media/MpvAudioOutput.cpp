#include "MpvAudioOutput.h"

#include "platform/Log.h"
#include "MpvLog.h"
#include "OutputSound.h"

#include <QDeadlineTimer>
#include <QStringList>
#include <algorithm>
#include <clocale>
#include <future>
#include <mpv/client.h>
#include <optional>

namespace {

constexpr int ProbeTimeoutMs = 5000;

// Both used on the UI thread only.
std::optional<QByteArray>& chosen()
{
    static std::optional<QByteArray> driver;
    return driver;
}

std::future<QByteArray>& chosenAhead()
{
    static std::future<QByteArray> driver;
    return driver;
}

QByteArray currentOutput(mpv_handle* mpv)
{
    char* value = mpv_get_property_string(mpv, "current-ao");
    const QByteArray name(value ? value : "");
    mpv_free(value);
    return name;
}

bool takeReason(const mpv_event& event, QStringList& reasons)
{
    if (event.event_id != MPV_EVENT_LOG_MESSAGE) return false;
    const auto* message = static_cast<const mpv_event_log_message*>(event.data);
    reasons << QString::fromUtf8(message->prefix) + ": " + QString::fromUtf8(message->text).trimmed();
    return true;
}

// The output that opened for a short silence, empty when none did; why the others failed goes to `reasons`.
QByteArray probe(const MpvAudioOutput::Options& options, QStringList& reasons)
{
    std::setlocale(LC_NUMERIC, "C"); // libmpv refuses to start under other number formats
    mpv_handle* mpv = mpv_create();
    if (!mpv) return {};
    const MpvAudioOutput::Options fixed = { { "config", "no" }, { "terminal", "no" },
        { "load-scripts", "no" }, { "ytdl", "no" }, { "input-default-bindings", "no" }, { "video", "no" },
        { "vo", "null" }, { "idle", "yes" }, { "audio-fallback-to-null", "no" },
        // The outputs that talk to the device or its server themselves: SDL's and OpenAL's
        // wrap the same ones, and SDL may fork a D-Bus launcher from this thread, which
        // under the sanitizers' allocator can hang the probe for good.
        { "ao", "pipewire,pulse,alsa,jack" } };
    for (const auto& [name, value] : fixed + options)
        MpvLog::checked(mpv_set_option_string(mpv, name.constData(), value.constData()), "set_option", name);
    QByteArray opened;
    if (MpvLog::checked(mpv_initialize(mpv), "initialize") >= 0) {
        mpv_request_log_messages(mpv, "error");
        const char* command[] = { "loadfile", "av://lavfi:anullsrc=d=0.1", nullptr };
        bool done = MpvLog::checked(mpv_command(mpv, command), "loadfile", "silence") < 0;
        const QDeadlineTimer deadline(ProbeTimeoutMs);
        while (!done && !deadline.hasExpired()) {
            const mpv_event* event = mpv_wait_event(mpv, 0.05);
            if (takeReason(*event, reasons)) continue;
            opened = currentOutput(mpv);
            // The silence plays only once its output is open, and ends without one.
            done = !opened.isEmpty() || event->event_id == MPV_EVENT_END_FILE;
        }
        // The messages of the outputs that failed may come after the end.
        for (const mpv_event* event = mpv_wait_event(mpv, 0); event->event_id != MPV_EVENT_NONE;
             event = mpv_wait_event(mpv, 0))
            takeReason(*event, reasons);
    }
    MpvLog::destroy(mpv);
    return opened;
}

// The output that opens, or the null one; logged. Safe on any thread.
QByteArray choice(const MpvAudioOutput::Options& options)
{
    QStringList reasons;
    const QByteArray opened = probe(options, reasons);
    if (!opened.isEmpty()) {
        qCInfo(logMpv).noquote() << "Audio output:" << opened;
        return opened;
    }
    qCWarning(logMpv).noquote() << "No audio output opens, media play without sound:"
                                << (reasons.isEmpty() ? QStringLiteral("no answer") : reasons.join("; "));
    return "null";
}

}

void MpvAudioOutput::chooseAhead()
{
    MpvLog::quietSoundLibraries();
    chosenAhead() = std::async(std::launch::async, [] {
        OutputSound::open();
        return choice({});
    });
}

QByteArray MpvAudioOutput::driver()
{
    MpvLog::quietSoundLibraries();
    if (chosenAhead().valid()) chosen() = chosenAhead().get();
    if (!chosen()) chosen() = choice({});
    return *chosen();
}

QByteArray MpvAudioOutput::choose(const Options& options)
{
    MpvLog::quietSoundLibraries();
    if (chosenAhead().valid()) chosenAhead().get();
    chosen() = choice(options);
    return *chosen();
}

namespace {
bool namesOutput(const MpvAudioOutput::Options& options)
{
    return std::any_of(
        options.begin(), options.end(), [](const auto& option) { return option.first == "ao"; });
}
}

void MpvAudioOutput::use(mpv_handle* mpv, const Options& options, bool onAir)
{
    if (namesOutput(options)) return;
    const QByteArray chosenDriver = driver();
    const QByteArray sink = onAir ? OutputSound::sinkName() : QByteArray();
    if (sink.isEmpty()) {
        MpvLog::checked(mpv_set_option_string(mpv, "ao", chosenDriver.constData()), "set_option", "ao");
        return;
    }
    // The sink is the sound server's, reached through its PulseAudio interface.
    MpvLog::checked(mpv_set_option_string(mpv, "ao", "pulse"), "set_option", "ao");
    MpvLog::checked(
        mpv_set_option_string(mpv, "audio-device", ("pulse/" + sink).constData()), "set_option", "audio-device");
}

void MpvAudioOutput::moveToSink(mpv_handle* mpv, const Options& options)
{
    if (namesOutput(options)) return;
    // Options set on a running player take effect at its output's next opening.
    use(mpv, options, true);
    const char* reload[] = { "ao-reload", nullptr };
    MpvLog::checked(mpv_command_async(mpv, 0, reload), "ao-reload");
    // A paused player (the cued next entry) would start its sound a few
    // tenths of a second off its picture on the reopened output: going to
    // where it stands starts both together again, unseen while it waits.
    int paused = 0;
    if (mpv_get_property(mpv, "pause", MPV_FORMAT_FLAG, &paused) < 0 || !paused) return;
    const char* resync[] = { "seek", "0", "relative+exact", nullptr };
    MpvLog::checked(mpv_command_async(mpv, 0, resync), "seek", "0");
}
