#include "ClipLoudness.h"

#include <cmath>
#include <ebur128.h>
#include <memory>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
}

namespace {

// The output plays every clip in stereo: a mono clip is heard on both
// channels, a surround one folded down, and is measured as it is heard.
constexpr int Channels = 2;

struct FormatCloser {
    void operator()(AVFormatContext* format) const { avformat_close_input(&format); }
};
struct CodecFreer {
    void operator()(AVCodecContext* codec) const { avcodec_free_context(&codec); }
};
struct FrameFreer {
    void operator()(AVFrame* frame) const { av_frame_free(&frame); }
};
struct PacketFreer {
    void operator()(AVPacket* packet) const { av_packet_free(&packet); }
};
struct ResamplerFreer {
    void operator()(SwrContext* resampler) const { swr_free(&resampler); }
};
struct MeterFreer {
    void operator()(ebur128_state* meter) const { ebur128_destroy(&meter); }
};

class SoundReader {
public:
    bool open(const QString& path)
    {
        AVFormatContext* format = nullptr;
        if (avformat_open_input(&format, path.toUtf8().constData(), nullptr, nullptr) < 0) return false;
        m_format.reset(format);
        if (avformat_find_stream_info(format, nullptr) < 0) return false;
        const AVCodec* codec = nullptr;
        m_stream = av_find_best_stream(format, AVMEDIA_TYPE_AUDIO, -1, -1, &codec, 0);
        if (m_stream == AVERROR_STREAM_NOT_FOUND) {
            m_hasSound = false;
            return true;
        }
        if (m_stream < 0 || !codec) return false;
        // Only the sound's packets are read and parsed.
        for (unsigned i = 0; i < format->nb_streams; ++i)
            format->streams[i]->discard = int(i) == m_stream ? AVDISCARD_DEFAULT : AVDISCARD_ALL;
        m_codec.reset(avcodec_alloc_context3(codec));
        if (!m_codec || avcodec_parameters_to_context(m_codec.get(), format->streams[m_stream]->codecpar) < 0)
            return false;
        m_codec->pkt_timebase = format->streams[m_stream]->time_base;
        return avcodec_open2(m_codec.get(), codec, nullptr) >= 0;
    }

    bool hasSound() const { return m_hasSound; }
    int rate() const { return m_codec->sample_rate; }

    // Feeds every sample between from and till (seconds; till 0: the end) to `take`.
    template <class Take> bool read(double from, double till, const std::atomic_bool* cancel, Take&& take)
    {
        if (rate() <= 0) return false;
        const AVRational base = m_format->streams[m_stream]->time_base;
        if (from > 0) {
            const auto target = static_cast<int64_t>(from / av_q2d(base));
            av_seek_frame(m_format.get(), m_stream, target, AVSEEK_FLAG_BACKWARD);
            avcodec_flush_buffers(m_codec.get());
        }
        std::unique_ptr<AVPacket, PacketFreer> packet(av_packet_alloc());
        std::unique_ptr<AVFrame, FrameFreer> frame(av_frame_alloc());
        bool decodedAny = false;
        int errors = 0;
        const auto drain = [&]() -> bool {
            while (avcodec_receive_frame(m_codec.get(), frame.get()) >= 0) {
                decodedAny = true;
                const double start = frame->best_effort_timestamp == AV_NOPTS_VALUE
                    ? m_position
                    : double(frame->best_effort_timestamp) * av_q2d(base);
                m_position = start + double(frame->nb_samples) / rate();
                const int skip = from > start ? int(std::lround((from - start) * rate())) : 0;
                int count = frame->nb_samples;
                if (till > 0) count = std::min(count, int(std::lround((till - start) * rate())));
                if (skip < count && !convert(*frame, skip, count - skip, take)) {
                    m_failed = true;
                    return false;
                }
                av_frame_unref(frame.get());
                if (till > 0 && m_position >= till) return false;
            }
            return true;
        };
        while (av_read_frame(m_format.get(), packet.get()) >= 0) {
            if (cancel && cancel->load(std::memory_order_relaxed)) return false;
            const bool ours = packet->stream_index == m_stream;
            const bool sent = !ours || avcodec_send_packet(m_codec.get(), packet.get()) >= 0;
            av_packet_unref(packet.get());
            // A damaged packet here and there is skipped, as a player would.
            if (!sent && ++errors > 100) return decodedAny;
            if (ours && !drain()) return !m_failed;
        }
        avcodec_send_packet(m_codec.get(), nullptr);
        drain();
        return !m_failed && (decodedAny || errors == 0);
    }

private:
    template <class Take> bool convert(const AVFrame& frame, int skip, int count, Take& take)
    {
        if (!m_resampler || frame.format != m_inFormat || av_channel_layout_compare(&frame.ch_layout, &m_inLayout)) {
            SwrContext* resampler = nullptr;
            AVChannelLayout stereo {};
            av_channel_layout_default(&stereo, Channels);
            AVChannelLayout in {};
            if (frame.ch_layout.order == AV_CHANNEL_ORDER_UNSPEC)
                av_channel_layout_default(&in, frame.ch_layout.nb_channels);
            else if (av_channel_layout_copy(&in, &frame.ch_layout) < 0)
                return false;
            const int made = swr_alloc_set_opts2(&resampler, &stereo, AV_SAMPLE_FMT_FLT, frame.sample_rate, &in,
                AVSampleFormat(frame.format), frame.sample_rate, 0, nullptr);
            av_channel_layout_uninit(&in);
            if (made < 0 || swr_init(resampler) < 0) {
                swr_free(&resampler);
                return false;
            }
            m_resampler.reset(resampler);
            av_channel_layout_uninit(&m_inLayout);
            av_channel_layout_copy(&m_inLayout, &frame.ch_layout);
            m_inFormat = frame.format;
        }
        m_samples.resize(size_t(count) * Channels);
        const int bytesPerSample = av_get_bytes_per_sample(AVSampleFormat(frame.format));
        const bool planar = av_sample_fmt_is_planar(AVSampleFormat(frame.format));
        const int inChannels = frame.ch_layout.nb_channels;
        const uint8_t* in[AV_NUM_DATA_POINTERS] {};
        for (int c = 0; c < (planar ? std::min(inChannels, AV_NUM_DATA_POINTERS) : 1); ++c)
            in[c] = frame.extended_data[c] + size_t(skip) * bytesPerSample * (planar ? 1 : inChannels);
        uint8_t* out[] = { reinterpret_cast<uint8_t*>(m_samples.data()) };
        const int converted = swr_convert(m_resampler.get(), out, count, in, count);
        if (converted < 0) return false;
        take(m_samples.data(), size_t(converted));
        return true;
    }

    std::unique_ptr<AVFormatContext, FormatCloser> m_format;
    std::unique_ptr<AVCodecContext, CodecFreer> m_codec;
    std::unique_ptr<SwrContext, ResamplerFreer> m_resampler;
    AVChannelLayout m_inLayout {};
    int m_inFormat = -1;
    int m_stream = -1;
    bool m_hasSound = true;
    bool m_failed = false;
    double m_position = 0;
    std::vector<float> m_samples;

public:
    ~SoundReader() { av_channel_layout_uninit(&m_inLayout); }
};

}

ClipLoudness measureClipLoudness(const QString& path, double from, double till, const std::atomic_bool* cancel)
{
    ClipLoudness result;
    SoundReader reader;
    if (!reader.open(path)) return result;
    if (!reader.hasSound()) {
        result.kind = ClipLoudness::Kind::Silent;
        return result;
    }
    std::unique_ptr<ebur128_state, MeterFreer> meter(
        ebur128_init(Channels, unsigned(reader.rate()), EBUR128_MODE_I | EBUR128_MODE_LRA | EBUR128_MODE_TRUE_PEAK));
    if (!meter) return result;
    const bool read = reader.read(from, till, cancel, [&](const float* samples, size_t frames) {
        ebur128_add_frames_float(meter.get(), samples, frames);
    });
    if (!read) return result;
    double integrated = 0;
    if (ebur128_loudness_global(meter.get(), &integrated) != EBUR128_SUCCESS || !std::isfinite(integrated)) {
        result.kind = ClipLoudness::Kind::Silent;
        return result;
    }
    double range = 0;
    ebur128_loudness_range(meter.get(), &range);
    double peak = 0;
    for (unsigned channel = 0; channel < Channels; ++channel) {
        double channelPeak = 0;
        if (ebur128_true_peak(meter.get(), channel, &channelPeak) == EBUR128_SUCCESS)
            peak = std::max(peak, channelPeak);
    }
    result.kind = ClipLoudness::Kind::Measured;
    result.integrated = integrated;
    result.range = std::isfinite(range) ? range : 0;
    result.truePeak = peak > 0 ? 20 * std::log10(peak) : -HUGE_VAL;
    if (!std::isfinite(result.truePeak)) result.truePeak = -200;
    return result;
}
