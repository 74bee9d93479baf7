#include "Links.h"

#include "DistributionLink.h"
#include "FeedsLink.h"
#include "FillersLink.h"
#include "LiveLink.h"
#include "MonitorLink.h"
#include "LoudnessLink.h"
#include "NewsLink.h"
#include "OperatorLink.h"
#include "OverlaysLink.h"
#include "ScheduleLink.h"
#include "ScrollBandLink.h"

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
    install<MonitorLink>(nullptr);
    install<LoudnessLink>(nullptr);
    install<DistributionLink>(nullptr);
}
