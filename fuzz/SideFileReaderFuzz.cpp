// libFuzzer target: one side file of held writes, as the next start reads
// it, in a private state folder and drives root. A crash, a sanitizer's
// report or a reading that breaks the reader's promises stops the run.
//   cmake -S . -B build/fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DPELLIOR_FUZZ=ON
//     -DPELLIOR_SANITIZE=ON -DPELLIOR_TESTS=OFF -DPELLIOR_BENCH=OFF
//   cmake --build build/fuzz --target fuzz_side_files
//   build/fuzz/fuzz/fuzz_side_files fuzz/corpus/side-files
#include "FaultFinding.h"
#include "support/SideFileReading.h"

#include <QDir>

namespace {

void layWorld(const QString& dir)
{
    qputenv("XDG_STATE_HOME", (dir + "/state").toUtf8());
    qputenv("PELLIOR_DRIVES", (dir + "/drives").toUtf8());
    QDir().mkpath(dir + "/drives/D/Pellior3/PlayLogs");
}

}

extern "C" int LLVMFuzzerInitialize(int*, char***) { return FaultFinding::quietLog(); }

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return FaultFinding::check(data, size, layWorld, sideFileReadingFault);
}
