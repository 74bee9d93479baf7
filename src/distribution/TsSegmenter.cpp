/*
 * Rebuilds a transport stream packet by packet into segments that begin with their own tables.
 * take() restores packet borders and packet() sorts by PID: the PAT gives the PMT's PID, the PMT
 * gives the video PID, and a video key frame then opens or cuts a segment. The encoder's table
 * packets are replaced by ones written here, with the cue PID declared. Until the first segment
 * opens, stream packets are dropped, while cue sections wait in m_pendingSections.
 */
#include "TsSegmenter.h"

#include "MpegCrc32.h"

#include <cstring>

namespace {

constexpr std::int64_t Wrap = std::int64_t(1) << 33;
constexpr unsigned char StreamTypeScte35 = 0x86;

int pidOf(const unsigned char* p) { return ((p[1] & 0x1F) << 8) | p[2]; }
bool unitStart(const unsigned char* p) { return p[1] & 0x40; }
bool hasPayload(const unsigned char* p) { return p[3] & 0x10; }
bool hasAdaptation(const unsigned char* p) { return p[3] & 0x20; }

// Where the payload begins in the packet (PacketSize when there is none).
int payloadOffset(const unsigned char* p)
{
    if (!hasPayload(p)) return TsSegmenter::PacketSize;
    // Four header bytes, the adaptation length byte, and as many bytes as it says.
    const int offset = hasAdaptation(p) ? 5 + p[4] : 4;
    return offset < TsSegmenter::PacketSize ? offset : TsSegmenter::PacketSize;
}

// The flags byte exists only when the adaptation field's length is above 0, so p[4] is tested
// before p[5].
bool randomAccess(const unsigned char* p) { return hasAdaptation(p) && p[4] > 0 && (p[5] & 0x40); }

// The section that starts in a packet of a PSI PID (pointer field 0 as the encoder writes them).
QByteArray sectionIn(const unsigned char* p)
{
    const int at = payloadOffset(p);
    if (!unitStart(p) || at >= TsSegmenter::PacketSize - 4) return {};
    // The pointer field tells how many bytes to skip before the section begins.
    const int start = at + 1 + p[at];
    if (start + 3 > TsSegmenter::PacketSize) return {};
    const int length = ((p[start + 1] & 0x0F) << 8) | p[start + 2];
    // A section that runs on into another packet is not put together but ignored. Nine is the
    // least length here: five header bytes after the length field and the 4-byte CRC. The result
    // includes that CRC.
    if (start + 3 + length > TsSegmenter::PacketSize || length < 9) return {};
    return QByteArray(reinterpret_cast<const char*>(p + start), 3 + length);
}

void putCrc(QByteArray& section)
{
    const std::uint32_t crc
        = mpegCrc32(reinterpret_cast<const unsigned char*>(section.constData()), std::size_t(section.size()));
    for (int shift = 24; shift >= 0; shift -= 8) section.append(char((crc >> shift) & 0xFF));
}

// The encoder's PMT with the cue PID declared: the "CUEI" registration in the
// program's descriptors and a stream of type 0x86 on the cue PID.
QByteArray withCuePid(const QByteArray& pmt, int& videoPid)
{
    const auto* s = reinterpret_cast<const unsigned char*>(pmt.constData());
    // For one stream without descriptors the length is 18, so the stream loop ends at 3 + 18 - 4 =
    // 17, just past its five bytes from 12 on.
    const int sectionEnd = 3 + (((s[1] & 0x0F) << 8) | s[2]) - 4; // before the CRC
    const int programInfo = ((s[10] & 0x0F) << 8) | s[11];
    if (12 + programInfo > sectionEnd) return {};
    QByteArray streams;
    for (int at = 12 + programInfo; at + 5 <= sectionEnd;) {
        const int type = s[at];
        const int pid = ((s[at + 1] & 0x1F) << 8) | s[at + 2];
        const int info = ((s[at + 3] & 0x0F) << 8) | s[at + 4];
        if (at + 5 + info > sectionEnd) return {};
        // A stream already on the cue PID would clash with the one added below. The empty result
        // makes tablesChanged() keep what it had.
        if (pid == TsSegmenter::CuePid) return {};
        // The first H.264 (0x1B) or HEVC (0x24) stream is the one whose key frames decide the
        // cuts. Without one, videoPid stays -1 and no segment starts.
        if ((type == 0x1B || type == 0x24) && videoPid < 0) videoPid = pid;
        streams.append(reinterpret_cast<const char*>(s + at), 5 + info);
        at += 5 + info;
    }
    streams.append(char(StreamTypeScte35));
    streams.append(char(0xE0 | (TsSegmenter::CuePid >> 8))).append(char(TsSegmenter::CuePid & 0xFF));
    streams.append(char(0xF0)).append(char(0));

    const QByteArray registration("\x05\x04" "CUEI", 6);
    const int newInfo = programInfo + int(registration.size());
    QByteArray out(reinterpret_cast<const char*>(s), 10);
    out.append(char(0xF0 | (newInfo >> 8))).append(char(newInfo & 0xFF));
    out.append(registration);
    out.append(reinterpret_cast<const char*>(s + 12), programInfo);
    out.append(streams);
    // The CRC is not in out yet, hence + 4. The one-stream PMT grows by the 6-byte registration
    // and the 5-byte cue stream, from 18 to 29.
    const int length = int(out.size()) - 3 + 4;
    out[1] = char((s[1] & 0xF0) | (length >> 8));
    out[2] = char(length & 0xFF);
    putCrc(out);
    return out;
}

std::int64_t ptsOf(const unsigned char* pes)
{
    // The 33 bits lie in groups of 3, 15 and 15, each followed by a marker bit that the masks and
    // shifts drop.
    return (std::int64_t(pes[0] & 0x0E) << 29) | (std::int64_t(pes[1]) << 22) | (std::int64_t(pes[2] & 0xFE) << 14)
        | (std::int64_t(pes[3]) << 7) | (std::int64_t(pes[4]) >> 1);
}

// The PTS of the PES packet that starts in this packet, or -1.
std::int64_t pesPts(const unsigned char* p)
{
    const int at = payloadOffset(p);
    // The PTS takes bytes 9 to 13 of the PES header, so 14 bytes must be in this packet.
    if (!unitStart(p) || at + 14 > TsSegmenter::PacketSize) return -1;
    const unsigned char* pes = p + at;
    if (pes[0] != 0 || pes[1] != 0 || pes[2] != 1 || !(pes[7] & 0x80)) return -1;
    return ptsOf(pes + 9);
}

}

// A frame rate of 0 or less counts as 25, which also avoids dividing by zero; at 25 a frame lasts
// 3600 ticks.
TsSegmenter::TsSegmenter(double targetSeconds, int framesPerSecond, Cut cut)
    : m_targetTicks(std::int64_t(targetSeconds * 90000))
    , m_frameTicks(90000 / (framesPerSecond > 0 ? framesPerSecond : 25))
    , m_cut(std::move(cut))
{
}

void TsSegmenter::take(const char* bytes, std::size_t size)
{
    const auto* at = reinterpret_cast<const unsigned char*>(bytes);
    const unsigned char* end = at + size;
    // A packet split between two calls is completed first. If this piece is still too short, the
    // carry goes on waiting.
    if (!m_carry.isEmpty()) {
        const std::size_t need = std::size_t(PacketSize - m_carry.size());
        const std::size_t n = std::min(need, size);
        m_carry.append(reinterpret_cast<const char*>(at), qsizetype(n));
        at += n;
        if (m_carry.size() < PacketSize) return;
        packet(reinterpret_cast<const unsigned char*>(m_carry.constData()));
        m_carry.clear();
    }
    while (end - at >= PacketSize) {
        if (at[0] != 0x47) {
            // Lost step: find the next sync byte.
            ++at;
            continue;
        }
        packet(at);
        at += PacketSize;
    }
    // The rest is kept only when it begins with a sync byte, so m_carry starts at a packet's
    // start.
    if (at < end && at[0] == 0x47) m_carry = QByteArray(reinterpret_cast<const char*>(at), end - at);
}

std::int64_t TsSegmenter::unwrapped(std::int64_t pts)
{
    // Only a fall of more than half the range counts as a wrap: 2^33 - 10 followed by 5 adds 2^33.
    // Smaller steps back are normal, as pictures arrive in decoding order.
    if (m_lastRaw >= 0 && pts < m_lastRaw - Wrap / 2) ++m_wraps;
    m_lastRaw = pts;
    return pts + m_wraps * Wrap;
}

void TsSegmenter::packet(const unsigned char* p)
{
    const int pid = pidOf(p);
    if (pid == 0 || (pid == m_pmtPid && m_pmtPid >= 0)) {
        // The encoder's own table packets end here; copying them as well would put two sets of
        // tables into the stream.
        tablesChanged(pid, p);
        return;
    }
    if (pid == m_videoPid && unitStart(p)) {
        const std::int64_t raw = pesPts(p);
        if (raw >= 0) {
            const std::int64_t pts = unwrapped(raw);
            // The first segment needs only a key frame and a known PMT. Later cuts allow half a
            // frame for rounding: with a 6 s target at 25 frames per second, a key frame 538200
            // ticks after the start is enough instead of 540000. Otherwise a slightly early one
            // would be passed over and the segment would last until the next.
            if (randomAccess(p) && !m_pmt.isEmpty()
                && (!m_inSegment || pts - m_segment.startPts >= m_targetTicks - m_frameTicks / 2)) {
                if (m_inSegment) {
                    // The next segment's first PTS is this one's end, so no gap arises. The struct
                    // is moved away here, and startSegment() below gives it a fresh value.
                    m_segment.endPts = pts;
                    m_cut(std::move(m_segment));
                }
                if (m_firstPts < 0) m_firstPts = pts;
                startSegment(pts);
            }
            // Reordered pictures can come with an earlier PTS, so the newest is kept as a maximum;
            // finish() relies on it.
            m_lastVideoPts = std::max(m_lastVideoPts, pts);
        }
    }
    if (!m_inSegment) return;
    m_segment.bytes.append(reinterpret_cast<const char*>(p), PacketSize);
    // Cues sent before the first segment go in behind the tables and its first video packet.
    if (!m_pendingSections.isEmpty()) {
        m_segment.bytes.append(m_pendingSections);
        m_pendingSections.clear();
    }
}

void TsSegmenter::tablesChanged(int pid, const unsigned char* p)
{
    const QByteArray section = sectionIn(p);
    if (section.isEmpty()) return;
    if (pid == 0) {
        // Sixteen bytes are the least for a PAT with one entry: 8 of header, 4 of entry and 4 of
        // CRC.
        if (section != m_pat && section.size() >= 16) {
            m_pat = section;
            const auto* s = reinterpret_cast<const unsigned char*>(section.constData());
            // The first program's PMT (programs after the network PID entry).
            for (int at = 8; at + 4 <= section.size() - 4; at += 4) {
                // Program number 0 names the network PID and not a PMT.
                if (((s[at] << 8) | s[at + 1]) == 0) continue;
                m_pmtPid = ((s[at + 2] & 0x1F) << 8) | s[at + 3];
                break;
            }
        }
        // Repeated even when unchanged, at the encoder's own pace, so that a receiver joining
        // mid-stream finds the tables.
        if (m_inSegment) emitSection(0, m_pat, m_patCounter);
        return;
    }
    int videoPid = -1;
    const QByteArray pmt = withCuePid(section, videoPid);
    if (pmt.isEmpty()) return;
    m_pmt = pmt;
    m_videoPid = videoPid;
    if (m_inSegment) emitSection(m_pmtPid, m_pmt, m_pmtCounter);
}

void TsSegmenter::startSegment(std::int64_t pts)
{
    m_segment = Segment {};
    m_segment.startPts = pts;
    m_inSegment = true;
    emitSection(0, m_pat, m_patCounter);
    emitSection(m_pmtPid, m_pmt, m_pmtCounter);
}

// Each PID has its own counter, because the continuity counter must run on per PID across
// segments, 15 being followed by 0. It moves only when a packet is really written: an empty
// section, or one over 183 bytes, leaves it alone.
void TsSegmenter::emitSection(int pid, const QByteArray& section, int& counter)
{
    QByteArray& out = pid == CuePid && !m_inSegment ? m_pendingSections : m_segment.bytes;
    // pointer field 0, the section, stuffing; one packet holds each section here.
    if (section.isEmpty() || section.size() > PacketSize - 5) return;
    unsigned char packet[PacketSize];
    // The bytes left behind the section stay 0xFF, the stuffing value for sections.
    std::memset(packet, 0xFF, sizeof packet);
    packet[0] = 0x47;
    packet[1] = char(0x40 | (pid >> 8));
    packet[2] = char(pid & 0xFF);
    packet[3] = char(0x10 | (counter & 0x0F));
    counter = (counter + 1) & 0x0F;
    packet[4] = 0;
    std::memcpy(packet + 5, section.constData(), std::size_t(section.size()));
    out.append(reinterpret_cast<const char*>(packet), PacketSize);
}

void TsSegmenter::sendSection(const QByteArray& section) { emitSection(CuePid, section, m_cueCounter); }

void TsSegmenter::finish()
{
    if (!m_inSegment) return;
    // No next picture gives the end, so the last one is taken to last one frame.
    m_segment.endPts = m_lastVideoPts + m_frameTicks;
    m_inSegment = false;
    // A stream ended just after a key frame leaves a sliver no player needs (and some cannot read).
    if (m_segment.endPts - m_segment.startPts < m_targetTicks / 4) return;
    m_cut(std::move(m_segment));
}
