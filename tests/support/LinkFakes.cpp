/*
 * Registers a factory for each fake as the fallback of its link type. A new link needs its own
 * line here.
 */
#include "LinkFakes.h"

#include "engine/Links.h"

namespace {

// Link is the type asked for, and Fake must derive from it for the returned pointer to convert.
template <class Link, class Fake> void fallBackTo()
{
    Links::fallback<Link>() = [] { return std::make_unique<Fake>(); };
}

}

void useLinkFakes()
{
    fallBackTo<OperatorLink, FakeOperatorLink>();
    fallBackTo<OverlaysLink, FakeOverlaysLink>();
    fallBackTo<ScrollBandLink, FakeScrollBandLink>();
    fallBackTo<NewsLink, FakeNewsLink>();
    fallBackTo<LiveLink, FakeLiveLink>();
    fallBackTo<ScheduleLink, FakeScheduleLink>();
    fallBackTo<FeedsLink, FakeFeedsLink>();
    fallBackTo<FillersLink, FakeFillersLink>();
    fallBackTo<MonitorLink, FakeMonitorLink>();
    fallBackTo<LoudnessLink, FakeLoudnessLink>();
    fallBackTo<DistributionLink, FakeDistributionLink>();
}
