// libFuzzer target: a settings file and its last good copy, as the start
// checks and reads them, in a private drives root. A crash, a sanitizer's
// report or a check that breaks its promises stops the run.
//   cmake -S . -B build/fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DPELLIOR_FUZZ=ON
//     -DPELLIOR_SANITIZE=ON -DPELLIOR_TESTS=OFF -DPELLIOR_BENCH=OFF
//   cmake --build build/fuzz --target fuzz_settings_files
//   build/fuzz/fuzz/fuzz_settings_files fuzz/corpus/settings-files
#include "FaultFinding.h"
#include "support/SettingsFileReading.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) { return FaultFinding::quietLog(); }

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return FaultFinding::check(data, size, FaultFinding::layDriveC, settingsFileReadingFault);
}
