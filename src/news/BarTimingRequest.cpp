#include "BarTimingRequest.h"

namespace {
BarPreview::Opener& opener()
{
    static BarPreview::Opener theOpener;
    return theOpener;
}
}

void BarPreview::setOpener(Opener o) { opener() = std::move(o); }

void BarPreview::open(const BarTimingRequest& request)
{
    if (opener()) opener()(request);
}
