// libFuzzer target: one side file of held writes, as the next start reads
// it, in a private state folder and drives root. A crash, a sanitizer's
// report or a reading that breaks the reader's promises stops the run.
//   cmake -S . -B build/fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DPELLIOR_FUZZ=ON
//     -DPELLIOR_SANITIZE=ON -DPELLIOR_TESTS=OFF -DPELLIOR_BENCH=OFF
//   cmake --build build/fuzz --target fuzz_side_files
//   build/fuzz/fuzz/fuzz_side_files fuzz/corpus/side-files
#include "support/SideFileReading.h"

#include <QtGlobal>
#include <QDir>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdio>

namespace {

// The world the inputs are read in, made once.
struct World {
    World()
    {
        qputenv("XDG_STATE_HOME", (dir.path() + "/state").toUtf8());
        qputenv("PELLIOR_DRIVES", (dir.path() + "/drives").toUtf8());
        QDir().mkpath(dir.path() + "/drives/D/Pellior3/PlayLogs");
    }
    QTemporaryDir dir;
};

}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // The reader names each damaged side file in the log; the fuzzer's own output is what counts.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static World world;
    const QString fault
        = sideFileReadingFault(QByteArrayView(reinterpret_cast<const char*>(data), qsizetype(size)));
    if (!fault.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(fault));
        __builtin_trap();
    }
    return 0;
}
