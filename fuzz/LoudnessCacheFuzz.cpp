// libFuzzer target: the loudness cache's text as the next start reads it. A
// crash, a sanitizer's report, or a reading that does not read back as
// itself once written stops the run.
//   cmake -S . -B build/fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DPELLIOR_FUZZ=ON
//     -DPELLIOR_SANITIZE=ON -DPELLIOR_TESTS=OFF -DPELLIOR_BENCH=OFF
//   cmake --build build/fuzz --target fuzz_loudness_cache
//   build/fuzz/fuzz/fuzz_loudness_cache fuzz/corpus/loudness-cache
#include "loudness/LoudnessCache.h"

#include <cstdint>
#include <cstdio>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (qint64(size) > LoudnessCache::FileLimit) return 0;
    int rejected = 0;
    const LoudnessCache read
        = LoudnessCache::fromText(QByteArrayView(reinterpret_cast<const char*>(data), qsizetype(size)), &rejected);
    const QByteArray written = read.text();
    int rejectedAgain = 0;
    const LoudnessCache again = LoudnessCache::fromText(written, &rejectedAgain);
    if (rejectedAgain != 0 || again.text() != written || again.size() != read.size()) {
        std::fprintf(stderr, "the cache does not read back as it was written\n");
        __builtin_trap();
    }
    return 0;
}
