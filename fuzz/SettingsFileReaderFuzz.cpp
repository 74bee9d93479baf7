// libFuzzer target: a settings file and its last good copy, as the start
// checks and reads them, in a private drives root. A crash, a sanitizer's
// report or a check that breaks its promises stops the run.
//   cmake -S . -B build/fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DPELLIOR_FUZZ=ON
//     -DPELLIOR_SANITIZE=ON -DPELLIOR_TESTS=OFF -DPELLIOR_BENCH=OFF
//   cmake --build build/fuzz --target fuzz_settings_files
//   build/fuzz/fuzz/fuzz_settings_files fuzz/corpus/settings-files
#include "support/SettingsFileReading.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtGlobal>
#include <cstdint>
#include <cstdio>

namespace {

// The world the inputs are read in, made once.
struct World {
    World()
    {
        qputenv("PELLIOR_DRIVES", (dir.path() + "/drives").toUtf8());
        QDir().mkpath(dir.path() + "/drives/C");
    }
    QTemporaryDir dir;
};

}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // The check names each damaged file in the log; the fuzzer's own output is what counts.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static World world;
    const QString fault
        = settingsFileReadingFault(QByteArrayView(reinterpret_cast<const char*>(data), qsizetype(size)));
    if (!fault.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(fault));
        __builtin_trap();
    }
    return 0;
}
