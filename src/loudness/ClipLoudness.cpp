/*
 * Measures the integrated loudness and true peak of a stretch of a clip with libebur128, and on
 * the direct path its loudness range too. SoundReader decodes the file's audio through FFmpeg into
 * interleaved stereo floats and passes each piece to a callback, which feeds the meter and
 * ShortClip side by side. measureClipLoudnessThrough sets a SoundGraph between the two, so that
 * the sound is measured after the given filters. A failed or cancelled run returns the result as
 * it was constructed, a clip without measurable sound is marked Silent, and a finite loudness is
 * marked Measured.
 */
#include "ClipLoudness.h"

#include <cmath>
#include <ebur128.h>
#include <memory>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavfilter/avfilter.h>
#include <libavfilter/buffersink.h>
#include <libavfilter/buffersrc.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
}

namespace {

// The output plays every clip in stereo: a mono clip is heard on both
// channels, a surround one folded down, and is measured as it is heard.
constexpr int Channels = 2;

// The library functions in these deleters take the address of a pointer and clear it. Each deleter
// hands over its own by-value copy, which is what lets unique_ptr own these objects.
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
struct GraphFreer {
    void operator()(AVFilterGraph* graph) const { avfilter_graph_free(&graph); }
};
struct InOutFreer {
    void operator()(AVFilterInOut* ends) const { avfilter_inout_free(&ends); }
};

using Meter = std::unique_ptr<ebur128_state, MeterFreer>;

// A clip shorter than one 400 ms block has no integrated loudness of its
// own: it is measured as its sound repeated over one block, which has its
// loudness (and the true peak is kept from the clip itself).
class ShortClip {
public:
    // 400 ms in frames: 48000 * 2 / 5 is 19200, and 44100 gives 17640.
    explicit ShortClip(int rate)
        : m_block(size_t(rate) * 2 / 5)
    {
    }
    void take(const float* samples, size_t frames)
    {
        // Tested before adding, so the store may run past one block by the last piece, but a long
        // clip does not pile up in memory. A short clip is kept whole. m_block counts frames and
        // the vector counts floats, hence the factor.
        if (m_samples.size() < m_block * Channels)
            m_samples.insert(m_samples.end(), samples, samples + frames * Channels);
        m_frames += frames;
    }
    // A clip with no frames is not short: it goes to the main meter, which has nothing to measure
    // and ends as Silent.
    bool isShort() const { return m_frames > 0 && m_frames < m_block; }
    // Its integrated loudness, -inf for one under the gate.
    double loudness(int rate) const
    {
        // Meant for a clip that isShort(), where m_samples holds exactly m_frames frames. The
        // empty test also keeps the loop below from running forever on zero frames.
        Meter meter(ebur128_init(Channels, unsigned(rate), EBUR128_MODE_I));
        if (!meter || m_samples.empty()) return -HUGE_VAL;
        for (size_t fed = 0; fed < m_block;) {
            // The last round is cut to fill the block exactly: a clip of 8000 frames at 48000 Hz
            // is fed as 8000, 8000 and 3200, which makes 19200.
            const size_t frames = std::min(m_frames, m_block - fed);
            ebur128_add_frames_float(meter.get(), m_samples.data(), frames);
            fed += frames;
        }
        // If the meter gives no value this stays -inf, which the callers take as silence.
        double integrated = -HUGE_VAL;
        ebur128_loudness_global(meter.get(), &integrated);
        return integrated;
    }

private:
    size_t m_block;
    size_t m_frames = 0;
    std::vector<float> m_samples;
};

// The louder channel's peak in decibels: a peak of 1.0 gives 0 and 0.5 about -6. The meter must
// have been made with EBUR128_MODE_TRUE_PEAK; without it no channel succeeds and the result is the
// floor of -200, as it is for digital silence.
double truePeakOf(ebur128_state* meter)
{
    double peak = 0;
    for (unsigned channel = 0; channel < Channels; ++channel) {
        double channelPeak = 0;
        if (ebur128_true_peak(meter, channel, &channelPeak) == EBUR128_SUCCESS) peak = std::max(peak, channelPeak);
    }
    const double decibels = peak > 0 ? 20 * std::log10(peak) : -200;
    return std::isfinite(decibels) ? std::max(decibels, -200.0) : -200;
}

// FFmpeg's filter graph between our stereo float samples and a meter.
class SoundGraph {
public:
    bool open(const QByteArray& description, int rate)
    {
        m_graph.reset(avfilter_graph_alloc());
        if (!m_graph) return false;
        // With a time base of one over the rate, a timestamp is simply a count of frames, which is
        // how feed() numbers them.
        const QByteArray source = "sample_rate=" + QByteArray::number(rate) + ":sample_fmt=flt:channel_layout=stereo:time_base=1/"
            + QByteArray::number(rate);
        if (avfilter_graph_create_filter(&m_in, avfilter_get_by_name("abuffer"), "in", source.constData(), nullptr, m_graph.get()) < 0
            || avfilter_graph_create_filter(&m_out, avfilter_get_by_name("abuffersink"), "out", nullptr, nullptr, m_graph.get()) < 0)
            return false;
        // Makes the graph deliver interleaved stereo floats whatever its filters work in, as the
        // meter and ShortClip expect. The rate is left open.
        const AVSampleFormat formats[] = { AV_SAMPLE_FMT_FLT, AV_SAMPLE_FMT_NONE };
        if (av_opt_set_int_list(m_out, "sample_fmts", formats, AV_SAMPLE_FMT_NONE, AV_OPT_SEARCH_CHILDREN) < 0
            || av_opt_set(m_out, "ch_layouts", "stereo", AV_OPT_SEARCH_CHILDREN) < 0)
            return false;
        std::unique_ptr<AVFilterInOut, InOutFreer> outputs(avfilter_inout_alloc());
        std::unique_ptr<AVFilterInOut, InOutFreer> inputs(avfilter_inout_alloc());
        if (!outputs || !inputs) return false;
        // The names are seen from the graph's side: the output of our source feeds the
        // description's open input, and the description's open output feeds our sink.
        outputs->name = av_strdup("in");
        outputs->filter_ctx = m_in;
        inputs->name = av_strdup("out");
        inputs->filter_ctx = m_out;
        // The parser takes over both lists and may replace the pointers, so the unique_ptrs let go
        // first. What is left is freed before the result is tested, so a description that fails to
        // parse leaks nothing.
        AVFilterInOut* ins = inputs.release();
        AVFilterInOut* outs = outputs.release();
        const int parsed = avfilter_graph_parse_ptr(m_graph.get(), description.constData(), &ins, &outs, nullptr);
        avfilter_inout_free(&ins);
        avfilter_inout_free(&outs);
        if (parsed < 0 || avfilter_graph_config(m_graph.get(), nullptr) < 0) return false;
        // A filter may change the rate. The meter and ShortClip behind the graph must use this
        // one, not the reader's.
        m_outRate = av_buffersink_get_sample_rate(m_out);
        m_frame.reset(av_frame_alloc());
        return m_frame != nullptr;
    }
    int outRate() const { return m_outRate; }

    // Feeds `frames` stereo frames (none: the end) and hands on what comes out.
    template <class Take> bool feed(const float* samples, size_t frames, int rate, Take&& take)
    {
        if (samples) {
            AVFrame* frame = m_frame.get();
            // av_frame_get_buffer works out its size from the count, format and layout, so these
            // are set before it is called.
            frame->nb_samples = int(frames);
            frame->format = AV_SAMPLE_FMT_FLT;
            frame->sample_rate = rate;
            av_channel_layout_default(&frame->ch_layout, Channels);
            frame->pts = m_pts;
            m_pts += int64_t(frames);
            if (av_frame_get_buffer(frame, 0) < 0) return false;
            std::copy(samples, samples + frames * Channels, reinterpret_cast<float*>(frame->data[0]));
            // On success the graph takes the frame's data over. The unref also clears it after a
            // failure, leaving the one m_frame empty for the output loop below.
            const int added = av_buffersrc_add_frame(m_in, frame);
            av_frame_unref(frame);
            if (added < 0) return false;
        } else if (av_buffersrc_add_frame(m_in, nullptr) < 0) {
            // A null frame tells the filters that the sound has ended, so they give out what they
            // still hold back.
            return false;
        }
        AVFrame* out = m_frame.get();
        // One piece in may bring none or several out. The loop ends at a negative code, as when
        // the graph wants more input or has reached its end.
        while (av_buffersink_get_frame(m_out, out) >= 0) {
            take(reinterpret_cast<const float*>(out->data[0]), size_t(out->nb_samples));
            av_frame_unref(out);
        }
        return true;
    }

private:
    std::unique_ptr<AVFilterGraph, GraphFreer> m_graph;
    std::unique_ptr<AVFrame, FrameFreer> m_frame;
    // Both ends belong to m_graph and go with it.
    AVFilterContext* m_in = nullptr;
    AVFilterContext* m_out = nullptr;
    int m_outRate = 0;
    int64_t m_pts = 0;
};

// Use rate() and read() only after open() returned true and hasSound() is true, since a file
// without an audio stream leaves m_codec empty.
class SoundReader {
public:
    bool open(const QString& path)
    {
        AVFormatContext* format = nullptr;
        if (avformat_open_input(&format, path.toUtf8().constData(), nullptr, nullptr) < 0) return false;
        // Owned from here on, so the early returns below close the file.
        m_format.reset(format);
        if (avformat_find_stream_info(format, nullptr) < 0) return false;
        const AVCodec* codec = nullptr;
        m_stream = av_find_best_stream(format, AVMEDIA_TYPE_AUDIO, -1, -1, &codec, 0);
        // No audio stream is an answer, not a failure: the callers report it as Silent. Other
        // negative codes, such as a missing decoder, make open() fail.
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
        // The rate divides and scales below, so it must be positive.
        if (rate() <= 0) return false;
        const AVRational base = m_format->streams[m_stream]->time_base;
        // Seeking back lands at or before the wanted place, and drain cuts off what comes too
        // early. With a time base of 1/48000, from 10 s is a target of 480000. The flush drops
        // decoder state from before the jump.
        if (from > 0) {
            const auto target = static_cast<int64_t>(from / av_q2d(base));
            av_seek_frame(m_format.get(), m_stream, target, AVSEEK_FLAG_BACKWARD);
            avcodec_flush_buffers(m_codec.get());
        }
        std::unique_ptr<AVPacket, PacketFreer> packet(av_packet_alloc());
        std::unique_ptr<AVFrame, FrameFreer> frame(av_frame_alloc());
        bool decodedAny = false;
        int errors = 0;
        // Hands on the frames the decoder has ready. It returns false both when `till` is reached
        // and when converting fails; m_failed tells the two apart.
        const auto drain = [&]() -> bool {
            while (avcodec_receive_frame(m_codec.get(), frame.get()) >= 0) {
                decodedAny = true;
                // A frame without a timestamp is taken to start where the one before it ended.
                const double start = frame->best_effort_timestamp == AV_NOPTS_VALUE
                    ? m_position
                    : double(frame->best_effort_timestamp) * av_q2d(base);
                m_position = start + double(frame->nb_samples) / rate();
                // Cuts the frame to the stretch. At 48000 Hz with from 10 s and till 10.01 s, a
                // frame of 1024 samples starting at 9.99 s gets skip 480 and count 960, so 480
                // samples go on. A frame wholly outside gets skip >= count and is dropped.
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
            // A cancelled read returns false, so the callers give no loudness for the part heard
            // so far.
            if (cancel && cancel->load(std::memory_order_relaxed)) return false;
            // Tested even though the other streams are set to be discarded, as a demuxer may still
            // deliver their packets.
            const bool ours = packet->stream_index == m_stream;
            const bool sent = !ours || avcodec_send_packet(m_codec.get(), packet.get()) >= 0;
            av_packet_unref(packet.get());
            // A damaged packet here and there is skipped, as a player would.
            if (!sent && ++errors > 100) return decodedAny;
            // Reaching `till` ends the read as a success, a failed conversion as a failure.
            if (ours && !drain()) return !m_failed;
        }
        // The null packet makes the decoder release the frames it was still holding, which would
        // otherwise be lost from the end of the clip.
        avcodec_send_packet(m_codec.get(), nullptr);
        drain();
        // Nothing decoded is still a good read if no packet failed: the stretch was simply empty,
        // and the callers end at Silent.
        return !m_failed && (decodedAny || errors == 0);
    }

private:
    template <class Take> bool convert(const AVFrame& frame, int skip, int count, Take& take)
    {
        // Built at the first frame and again when the sample format or channel layout changes
        // within the stream.
        if (!m_resampler || frame.format != m_inFormat || av_channel_layout_compare(&frame.ch_layout, &m_inLayout)) {
            SwrContext* resampler = nullptr;
            AVChannelLayout stereo {};
            av_channel_layout_default(&stereo, Channels);
            AVChannelLayout in {};
            // The resampler needs a real layout to fold down from. When the file names no channel
            // order, the usual one for that number of channels is assumed.
            if (frame.ch_layout.order == AV_CHANNEL_ORDER_UNSPEC)
                av_channel_layout_default(&in, frame.ch_layout.nb_channels);
            else if (av_channel_layout_copy(&in, &frame.ch_layout) < 0)
                return false;
            // Both rates are the frame's own, so only format and channels change, and `count`
            // frames in need room for no more than `count` out.
            const int made = swr_alloc_set_opts2(&resampler, &stereo, AV_SAMPLE_FMT_FLT, frame.sample_rate, &in,
                AVSampleFormat(frame.format), frame.sample_rate, 0, nullptr);
            av_channel_layout_uninit(&in);
            if (made < 0 || swr_init(resampler) < 0) {
                swr_free(&resampler);
                return false;
            }
            m_resampler.reset(resampler);
            av_channel_layout_uninit(&m_inLayout);
            // Keeps the layout as the frame states it, not the assumed one, so that the next frame
            // of the same kind compares equal.
            av_channel_layout_copy(&m_inLayout, &frame.ch_layout);
            m_inFormat = frame.format;
        }
        m_samples.resize(size_t(count) * Channels);
        // Finds the byte where the kept samples begin. Planar sound has a plane for each channel,
        // interleaved sound has one for all: with skip 480 and 16-bit stereo that is 960 bytes
        // into each plane, or 1920 into the single one.
        const int bytesPerSample = av_get_bytes_per_sample(AVSampleFormat(frame.format));
        const bool planar = av_sample_fmt_is_planar(AVSampleFormat(frame.format));
        const int inChannels = frame.ch_layout.nb_channels;
        const uint8_t* in[AV_NUM_DATA_POINTERS] {};
        for (int c = 0; c < (planar ? std::min(inChannels, AV_NUM_DATA_POINTERS) : 1); ++c)
            in[c] = frame.extended_data[c] + size_t(skip) * bytesPerSample * (planar ? 1 : inChannels);
        uint8_t* out[] = { reinterpret_cast<uint8_t*>(m_samples.data()) };
        const int converted = swr_convert(m_resampler.get(), out, count, in, count);
        if (converted < 0) return false;
        // The samples lie in a buffer that the next frame overwrites, so `take` must use or copy
        // them before it returns.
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
    // Where the last decoded frame ended, in seconds of stream time.
    double m_position = 0;
    std::vector<float> m_samples;

public:
    // The other members free themselves. The layout is a plain C struct that may own a channel
    // map, so it is released by hand.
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
    // Each later query needs its mode here: range needs LRA and the peak needs TRUE_PEAK.
    Meter meter(ebur128_init(Channels, unsigned(reader.rate()), EBUR128_MODE_I | EBUR128_MODE_LRA | EBUR128_MODE_TRUE_PEAK));
    if (!meter) return result;
    ShortClip shortClip(reader.rate());
    const bool read = reader.read(from, till, cancel, [&](const float* samples, size_t frames) {
        ebur128_add_frames_float(meter.get(), samples, frames);
        shortClip.take(samples, frames);
    });
    if (!read) return result;
    double integrated = -HUGE_VAL;
    // Only the integrated value comes from the repeated sound; range and peak below are read from
    // the meter that heard the clip once.
    if (shortClip.isShort()) integrated = shortClip.loudness(reader.rate());
    else ebur128_loudness_global(meter.get(), &integrated);
    // -inf means that no frames came or that nothing rose above the gate.
    if (!std::isfinite(integrated)) {
        result.kind = ClipLoudness::Kind::Silent;
        return result;
    }
    double range = 0;
    ebur128_loudness_range(meter.get(), &range);
    result.kind = ClipLoudness::Kind::Measured;
    result.integrated = integrated;
    // Range has no meaning without enough sound; a value that is not finite is stored as 0.
    result.range = std::isfinite(range) ? range : 0;
    result.truePeak = truePeakOf(meter.get());
    return result;
}

ClipLoudness measureClipLoudnessThrough(
    const QString& path, double from, double till, const QByteArray& graph, const std::atomic_bool* cancel)
{
    ClipLoudness result;
    SoundReader reader;
    if (!reader.open(path)) return result;
    if (!reader.hasSound()) {
        result.kind = ClipLoudness::Kind::Silent;
        return result;
    }
    // Two rates are in play from here: samples enter the graph at the reader's rate, and are
    // metered at the rate the graph gives out.
    SoundGraph filters;
    if (!filters.open(graph, reader.rate())) return result;
    Meter meter(ebur128_init(Channels, unsigned(filters.outRate()), EBUR128_MODE_I | EBUR128_MODE_TRUE_PEAK));
    if (!meter) return result;
    ShortClip shortClip(filters.outRate());
    const auto measure = [&](const float* samples, size_t frames) {
        ebur128_add_frames_float(meter.get(), samples, frames);
        shortClip.take(samples, frames);
    };
    // The callback cannot stop the reader, so after a failed feed this flag skips the remaining
    // pieces and the run is rejected below.
    bool fed = true;
    const bool read = reader.read(from, till, cancel, [&](const float* samples, size_t frames) {
        fed = fed && filters.feed(samples, frames, reader.rate(), measure);
    });
    // The closing feed passes the filters' held-back sound to the meter, so it must come before
    // any loudness is read. It runs only if everything before it succeeded.
    if (!read || !fed || !filters.feed(nullptr, 0, reader.rate(), measure)) return result;
    double integrated = -HUGE_VAL;
    if (shortClip.isShort()) integrated = shortClip.loudness(filters.outRate());
    else ebur128_loudness_global(meter.get(), &integrated);
    if (!std::isfinite(integrated)) {
        result.kind = ClipLoudness::Kind::Silent;
        return result;
    }
    // The range keeps its initial value on this path, as the meter was made without the LRA mode.
    result.kind = ClipLoudness::Kind::Measured;
    result.integrated = integrated;
    result.truePeak = truePeakOf(meter.get());
    return result;
}
