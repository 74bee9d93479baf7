#pragma once

#include <cstddef>
#include <cstdint>

// The CRC-32 that closes every MPEG-2 PSI and SCTE-35 section: polynomial
// 0x04C11DB7, no reflection, starting from all ones, no final inversion. A
// section read together with its CRC gives 0.
std::uint32_t mpegCrc32(const unsigned char* bytes, std::size_t size);
