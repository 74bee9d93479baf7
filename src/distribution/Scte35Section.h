#pragma once

#include <QByteArray>
#include <cstdint>

// The splice_info_sections that mark an ad break for the platforms that put
// their own ads in: a splice_insert at the break's start (out of network, the
// break's planned duration, auto return) and one at its end (back in
// network), each at a stream time on the 90 kHz clock, closed by its CRC-32.
namespace Scte35Section {

constexpr int Clock = 90000;

// `pts` and `durationTicks` on the 90 kHz clock (taken modulo 2^33).
QByteArray breakStart(std::uint32_t eventId, std::int64_t pts, std::int64_t durationTicks);
QByteArray breakEnd(std::uint32_t eventId, std::int64_t pts);

// "0xFC30..." as an HLS playlist carries a section.
QByteArray hex(const QByteArray& section);

}
