/*
 * Builds SCTE-35 splice_insert sections byte by byte, high byte first. breakStart() and breakEnd()
 * share section(), which works from the inside out because each length must be known before it is
 * written: the command, the body around it, the header, and last the CRC over all bytes before it.
 */
#include "Scte35Section.h"

#include "MpegCrc32.h"

namespace {

constexpr std::uint64_t PtsMask = (std::uint64_t(1) << 33) - 1;

// Writes five bytes: topBits fills the seven bits above the 33-bit value. The mask takes the value
// modulo 2^33, so -1 becomes 2^33 - 1.
void put33(QByteArray& out, unsigned char topBits, std::int64_t value)
{
    const std::uint64_t v = std::uint64_t(value) & PtsMask;
    out.append(char(topBits | (v >> 32)));
    for (int shift = 24; shift >= 0; shift -= 8) out.append(char((v >> shift) & 0xFF));
}

QByteArray section(std::uint32_t eventId, bool outOfNetwork, std::int64_t pts, std::int64_t durationTicks)
{
    // A start planned for 0 s goes out without a duration field, and so without auto return.
    const bool hasDuration = outOfNetwork && durationTicks > 0;
    QByteArray command;
    for (int shift = 24; shift >= 0; shift -= 8) command.append(char((eventId >> shift) & 0xFF));
    command.append(char(0x7F)); // not cancelled
    // program splice, at a time, not immediate
    command.append(char((outOfNetwork ? 0x80 : 0) | 0x40 | (hasDuration ? 0x20 : 0) | 0x0F));
    put33(command, 0xFE, pts); // time specified
    if (hasDuration) put33(command, 0x80 | 0x7E, durationTicks); // auto return
    command.append(char(0)).append(char(1)); // unique_program_id
    command.append(char(0)).append(char(0)); // avail_num, avails_expected

    QByteArray body;
    body.append(char(0)); // protocol_version
    put33(body, 0x00, 0); // not encrypted, pts_adjustment 0
    body.append(char(0)); // cw_index
    // The 12-bit tier and the 12-bit command length share three bytes. A start with a duration has
    // a 20-byte command, giving FF F0 14.
    const int commandLength = int(command.size());
    body.append(char(0xFF)); // tier 0xFFF ...
    body.append(char(0xF0 | ((commandLength >> 8) & 0x0F)));
    body.append(char(commandLength & 0xFF));
    body.append(char(0x05)); // splice_insert
    body.append(command);
    body.append(char(0)).append(char(0)); // no descriptors

    // The length counts what follows its own field, including the 4 CRC bytes: a 33-byte body
    // gives 37, so the section begins FC 30 25.
    const int sectionLength = int(body.size()) + 4;
    QByteArray out;
    out.append(char(0xFC));
    out.append(char(0x30 | ((sectionLength >> 8) & 0x0F)));
    out.append(char(sectionLength & 0xFF));
    out.append(body);
    const std::uint32_t crc
        = mpegCrc32(reinterpret_cast<const unsigned char*>(out.constData()), std::size_t(out.size()));
    for (int shift = 24; shift >= 0; shift -= 8) out.append(char((crc >> shift) & 0xFF));
    return out;
}

}

namespace Scte35Section {

QByteArray breakStart(std::uint32_t eventId, std::int64_t pts, std::int64_t durationTicks)
{
    return section(eventId, true, pts, durationTicks);
}

QByteArray breakEnd(std::uint32_t eventId, std::int64_t pts) { return section(eventId, false, pts, 0); }

QByteArray hex(const QByteArray& section) { return "0x" + section.toHex().toUpper(); }

}
