// libFuzzer target: a clip's subtitle file (SubRip or WebVTT) as the output
// reads it when the clip goes on air. A crash, a sanitizer's report, or a
// reading with a caption that ends before it starts or out of order stops the run.
//   cmake -S . -B build/fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DPELLIOR_FUZZ=ON
//     -DPELLIOR_SANITIZE=ON -DPELLIOR_TESTS=OFF -DPELLIOR_BENCH=OFF
//   cmake --build build/fuzz --target fuzz_subtitle_files
//   build/fuzz/fuzz/fuzz_subtitle_files fuzz/corpus/subtitle-files
#include "distribution/SubtitleFile.h"

#include <cstdint>
#include <cstdio>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::optional<QList<Caption>> read
        = SubtitleFile::parse(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    if (!read) return 0;
    qint64 last = -1;
    for (const Caption& caption : *read) {
        if (caption.endMs < caption.startMs || caption.startMs < last || caption.text.isEmpty()) {
            std::fprintf(stderr, "a caption out of order or ending before its start\n");
            __builtin_trap();
        }
        last = caption.startMs;
    }
    return 0;
}
