#pragma once

#include <QByteArray>
#include <cstdint>
#include <functional>
#include <utility>

// Cuts an encoder's MPEG-TS into HLS segments: each one starts on a video key
// frame with the program's tables (PAT, then a PMT that declares the SCTE-35
// cue PID beside the encoder's streams, with the "CUEI" registration) and
// lasts the target duration, as the encoder places its key frames. Sections
// handed over go out on the cue PID at once, each in one TS packet. Times are
// the stream's 90 kHz PTS, unwrapped past 2^33 so that a channel on air for
// days keeps counting. Fed from one thread.
class TsSegmenter {
public:
    static constexpr int PacketSize = 188;
    static constexpr int CuePid = 0x1F4;

    struct Segment {
        QByteArray bytes;
        std::int64_t startPts = 0;
        std::int64_t endPts = 0;
    };
    using Cut = std::function<void(Segment&&)>;

    TsSegmenter(double targetSeconds, int framesPerSecond, Cut cut);

    // More of the encoder's stream, in pieces of any size.
    void take(const char* bytes, std::size_t size);
    // The stream ended: the segment under way is cut, ended one frame after its
    // last picture (unless it is a sliver, under a quarter of the target).
    void finish();
    // The bytes of the segment under way taken so far, taken out of it (a
    // push's stream, which is one segment from its first key frame on).
    QByteArray takeBytes() { return std::exchange(m_segment.bytes, QByteArray()); }
    // Sends an SCTE-35 section in the segment under way (or the first one).
    void sendSection(const QByteArray& section);

    // The first picture's PTS, stream time 0 (-1 before it came).
    std::int64_t firstPts() const { return m_firstPts; }
    // The PTS of the newest picture (-1 before any).
    std::int64_t lastPts() const { return m_lastVideoPts; }

private:
    void packet(const unsigned char* p);
    void tablesChanged(int pid, const unsigned char* p);
    void startSegment(std::int64_t pts);
    void emitSection(int pid, const QByteArray& section, int& counter);
    std::int64_t unwrapped(std::int64_t pts);

    std::int64_t m_targetTicks;
    std::int64_t m_frameTicks;
    Cut m_cut;
    QByteArray m_carry; // a packet's start, waiting for its end
    int m_pmtPid = -1;
    int m_videoPid = -1;
    QByteArray m_pat; // the encoder's PAT section
    QByteArray m_pmt; // its PMT, with the cue PID
    int m_patCounter = 0;
    int m_pmtCounter = 0;
    int m_cueCounter = 0;
    QByteArray m_pendingSections;
    Segment m_segment;
    bool m_inSegment = false;
    std::int64_t m_firstPts = -1;
    std::int64_t m_lastVideoPts = -1;
    std::int64_t m_lastRaw = -1;
    std::int64_t m_wraps = 0;
};
