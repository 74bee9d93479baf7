// libFuzzer target: one play log, as the play-log service sends it, in a
// private drives root. A crash, a sanitizer's report or a reply that breaks
// the service's promises stops the run.
//   cmake -S . -B build/fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DPELLIOR_FUZZ=ON
//     -DPELLIOR_SANITIZE=ON -DPELLIOR_TESTS=OFF -DPELLIOR_BENCH=OFF
//   cmake --build build/fuzz --target fuzz_play_logs
//   build/fuzz/fuzz/fuzz_play_logs fuzz/corpus/play-logs
#include "FaultFinding.h"
#include "support/PlayLogReplying.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) { return FaultFinding::quietLog(); }

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return FaultFinding::check(data, size, FaultFinding::layDriveC, playLogReplyingFault);
}
