#include "OnAirEntry.h"

#include "platform/VbValue.h"

namespace {
std::optional<PlaylistEntry> onAir;
}

namespace OnAirEntry {

void set(const PlaylistEntry& entry) { onAir = entry; }

void clear() { onAir.reset(); }

const std::optional<PlaylistEntry>& current() { return onAir; }

bool same(const PlaylistEntry& a, const PlaylistEntry& b)
{
    // The grid shows From and To in whole seconds: a row saved from it keeps them so.
    const auto second = [](double at) { return Vb::roundHalfEven(at); };
    return a.File.trimmed() == b.File.trimmed() && a.CAT == b.CAT && second(a.From) == second(b.From)
        && second(a.To) == second(b.To);
}

}
