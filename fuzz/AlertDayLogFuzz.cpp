// libFuzzer target: the alerts' day file as the operator window's list of
// today's alerts reads it. A crash, a sanitizer's report, or a list that
// breaks its promises (every alert named, newest start first, an end on
// every alert that does not stand) stops the run.
//   cmake -S . -B build/fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DPELLIOR_FUZZ=ON
//     -DPELLIOR_SANITIZE=ON -DPELLIOR_TESTS=OFF -DPELLIOR_BENCH=OFF
//   cmake --build build/fuzz --target fuzz_alert_day_log
//   build/fuzz/fuzz/fuzz_alert_day_log fuzz/corpus/alert-day-log
#include "monitor/AlertDayLog.h"

#include <cstdint>
#include <cstdio>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > (std::size_t(1) << 20)) return 0;
    const QList<DayAlert> alerts
        = AlertDayLog::parse(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    for (qsizetype i = 0; i < alerts.size(); ++i) {
        const DayAlert& alert = alerts[i];
        const bool broken = alert.kind.isEmpty() || AlertDayLog::kindWords(alert.kind).isEmpty()
            || (i > 0 && alerts[i - 1].start < alert.start) || (!alert.standing() && !alert.end.isValid())
            || AlertDayLog::lengthWords(alert.seconds).isEmpty() || alert.key().isEmpty();
        if (broken) {
            std::fprintf(
                stderr, "the list of the day's alerts breaks its promises at alert %lld\n", (long long)i);
            __builtin_trap();
        }
    }
    return 0;
}
