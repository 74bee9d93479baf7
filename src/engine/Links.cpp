#include "Links.h"

#include "FeedsLink.h"
#include "FillersLink.h"
#include "LiveLink.h"
#include "NewsLink.h"
#include "OperatorLink.h"
#include "OverlaysLink.h"
#include "ScheduleLink.h"
#include "ScrollBandLink.h"

OperatorLink::~OperatorLink() = default;
OverlaysLink::~OverlaysLink() = default;
ScrollBandLink::~ScrollBandLink() = default;
NewsLink::~NewsLink() = default;
LiveLink::~LiveLink() = default;
ScheduleLink::~ScheduleLink() = default;
FeedsLink::~FeedsLink() = default;
FillersLink::~FillersLink() = default;

void Links::resetAll()
{
    install<OperatorLink>(nullptr);
    install<OverlaysLink>(nullptr);
    install<ScrollBandLink>(nullptr);
    install<NewsLink>(nullptr);
    install<LiveLink>(nullptr);
    install<ScheduleLink>(nullptr);
    install<FeedsLink>(nullptr);
    install<FillersLink>(nullptr);
}
