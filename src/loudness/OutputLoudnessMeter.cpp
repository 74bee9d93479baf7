/*
 * Records the output sink's monitor on a detached thread and turns each 50 ms block into loudness
 * figures. The thread alone works the sound stream and the two analysers, one for the output as a
 * whole and one started again for each entry. Figures and requests cross between the threads as
 * atomics in Capture, while its mutex guards the callback and the end of the thread. The object
 * and the thread share Capture, so whichever finishes last frees it.
 */
#include "OutputLoudnessMeter.h"

#include "media/OutputSound.h"

#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <limits>
#include <ebur128.h>
#include <mutex>
#include <pulse/error.h>
#include <pulse/simple.h>
#include <thread>
#include <vector>

namespace {

constexpr unsigned Rate = 48000;
constexpr unsigned Channels = 2;
// A read of 50 ms: the figures move 20 times a second.
constexpr size_t ReadFrames = Rate / 20;

double decibels(double linear) { return linear > 0 ? 20 * std::log10(linear) : -HUGE_VAL; }

// BS.1770's absolute gate: below it there is nothing to read.
constexpr double Gate = -70;
constexpr auto LeastBetweenTells = std::chrono::milliseconds(100);

// Tenths as a whole number: -23.04 and -22.96 both give -230 and count as the same figure.
// Everything below the gate, minus infinity included, shares one value, so movement down there is
// not told.
long long shownAs(double lufs)
{
    return OutputLoudnessMeter::Reading::reads(lufs) ? std::llround(lufs * 10) : std::numeric_limits<long long>::min();
}

}

struct OutputLoudnessMeter::Capture {
    std::atomic<double> momentary { -HUGE_VAL };
    std::atomic<double> shortTerm { -HUGE_VAL };
    std::atomic<double> entryIntegrated { -HUGE_VAL };
    std::atomic<double> entryTruePeak { -HUGE_VAL };
    std::atomic<bool> newEntry { false };
    std::atomic<bool> stopping { false };
    std::mutex mutex;
    std::condition_variable ended;
    bool done = false;
    std::function<void()> tell; // under the mutex
    OutputLoudnessMeter::Reading told { -HUGE_VAL, -HUGE_VAL, -HUGE_VAL, -HUGE_VAL };
    std::chrono::steady_clock::time_point toldAt;

    OutputLoudnessMeter::Reading now() const { return { momentary, shortTerm, entryIntegrated, entryTruePeak }; }

    // Tells of figures that changed since they were told last, once the least time between tells is past.
    void tellOfChange()
    {
        const OutputLoudnessMeter::Reading reading = now();
        const auto at = std::chrono::steady_clock::now();
        // A change that comes too soon leaves told as it was, so the next block is compared with
        // the last told figures again and the change is told then if it still stands.
        if (reading.showsAs(told) || at - toldAt < LeastBetweenTells) return;
        told = reading;
        toldAt = at;
        // Held during the call, so once onChange has returned the former callback is neither
        // running nor called again. The callback must not call onChange itself, as it would wait
        // for its own lock.
        std::lock_guard lock(mutex);
        if (tell) tell();
    }

    void run()
    {
        ebur128_state* output = ebur128_init(Channels, Rate, EBUR128_MODE_M | EBUR128_MODE_S);
        ebur128_state* entry = ebur128_init(Channels, Rate, EBUR128_MODE_I | EBUR128_MODE_TRUE_PEAK);
        std::vector<float> samples(ReadFrames * Channels);
        while (!stopping && output && entry) {
            const QByteArray source = OutputSound::monitorName();
            pa_simple* stream = nullptr;
            if (!source.isEmpty()) {
                const pa_sample_spec format { PA_SAMPLE_FLOAT32LE, Rate, Channels };
                pa_buffer_attr attr;
                // The value -1 leaves a size to the server. Only the fragment is set, to one read
                // of 2400 x 2 x 4 = 19200 bytes, so that sound arrives block by block and not in
                // larger lumps.
                attr.maxlength = attr.tlength = attr.prebuf = attr.minreq = uint32_t(-1);
                attr.fragsize = uint32_t(ReadFrames * Channels * sizeof(float));
                int error = 0;
                stream = pa_simple_new(nullptr, "Pellior", PA_STREAM_RECORD, source.constData(), "Loudness meter",
                    &format, nullptr, &attr, &error);
            }
            if (!stream) {
                // No sink yet, or the server went: looked for again in a second.
                std::unique_lock lock(mutex);
                ended.wait_for(lock, std::chrono::seconds(1), [this] { return stopping.load(); });
                continue;
            }
            int error = 0;
            while (!stopping && pa_simple_read(stream, samples.data(), samples.size() * sizeof(float), &error) == 0) {
                // The analyser is replaced here and not in startEntry because this thread is using
                // it. The flag is cleared in the same step, so several requests before a block
                // make one restart.
                if (newEntry.exchange(false)) {
                    ebur128_destroy(&entry);
                    entry = ebur128_init(Channels, Rate, EBUR128_MODE_I | EBUR128_MODE_TRUE_PEAK);
                    // The outer loop ends as well, since it needs both analysers.
                    if (!entry) break;
                }
                ebur128_add_frames_float(output, samples.data(), ReadFrames);
                ebur128_add_frames_float(entry, samples.data(), ReadFrames);
                publish(output, entry);
                tellOfChange();
            }
            pa_simple_free(stream);
        }
        if (output) ebur128_destroy(&output);
        if (entry) ebur128_destroy(&entry);
        std::lock_guard lock(mutex);
        done = true;
        ended.notify_all();
    }

    void publish(ebur128_state* output, ebur128_state* entry)
    {
        // A query that fails leaves its published figure as it was.
        double value = -HUGE_VAL;
        if (ebur128_loudness_momentary(output, &value) == EBUR128_SUCCESS) momentary = value;
        if (ebur128_loudness_shortterm(output, &value) == EBUR128_SUCCESS) shortTerm = value;
        if (ebur128_loudness_global(entry, &value) == EBUR128_SUCCESS) entryIntegrated = value;
        double peak = 0;
        for (unsigned channel = 0; channel < Channels; ++channel) {
            double channelPeak = 0;
            if (ebur128_true_peak(entry, channel, &channelPeak) == EBUR128_SUCCESS) peak = std::max(peak, channelPeak);
        }
        entryTruePeak = decibels(peak);
    }
};

OutputLoudnessMeter::OutputLoudnessMeter()
    : m_capture(std::make_shared<Capture>())
{
    std::thread([capture = m_capture] { capture->run(); }).detach();
}

OutputLoudnessMeter::~OutputLoudnessMeter()
{
    // The callback goes first, so that nobody is told while the owner is being destroyed; this
    // waits for a call under way.
    onChange({});
    m_capture->stopping = true;
    // A read ends within its 50 ms; a server that hangs is not waited for
    // long: the thread holds its own share of what it uses.
    std::unique_lock lock(m_capture->mutex);
    // Sent under the lock, so it cannot fall between the thread's check of stopping and its sleep,
    // where it would be lost.
    m_capture->ended.notify_all();
    m_capture->ended.wait_for(lock, std::chrono::seconds(1), [this] { return m_capture->done; });
}

OutputLoudnessMeter::Reading OutputLoudnessMeter::reading() const { return m_capture->now(); }

void OutputLoudnessMeter::onChange(std::function<void()> tell)
{
    std::lock_guard lock(m_capture->mutex);
    m_capture->tell = std::move(tell);
}

bool OutputLoudnessMeter::Reading::reads(double lufs) { return std::isfinite(lufs) && lufs >= Gate; }

bool OutputLoudnessMeter::Reading::showsAs(const Reading& other) const
{
    // The true peak is left out, so a change in it alone is not told.
    return shownAs(momentary) == shownAs(other.momentary) && shownAs(shortTerm) == shownAs(other.shortTerm)
        && shownAs(entryIntegrated) == shownAs(other.entryIntegrated);
}

void OutputLoudnessMeter::startEntry()
{
    m_capture->newEntry = true;
    // Blanks the former entry's figures now, as the thread starts the new analyser only when its
    // next block is in.
    m_capture->entryIntegrated = -HUGE_VAL;
    m_capture->entryTruePeak = -HUGE_VAL;
}
