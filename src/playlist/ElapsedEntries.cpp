#include "ElapsedEntries.h"

#include "platform/VbValue.h"

namespace ElapsedEntries {

Walk walk(const QList<double>& durations, double seconds)
{
    Walk w;
    while (seconds > 0) {
        if (w.elapsed == durations.size()) {
            w.allElapsed = true;
            return w;
        }
        const double d = durations[w.elapsed];
        if (d >= seconds) break;
        seconds -= d;
        ++w.elapsed;
    }
    w.playPosition = Vb::toLong(std::max(seconds, 0.0));
    return w;
}

}
