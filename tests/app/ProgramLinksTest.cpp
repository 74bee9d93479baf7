#include "app/ProgramStartUp.h"
#include "core/Forms.h"
#include "engine/DistributionLink.h"
#include "engine/FeedsLink.h"
#include "engine/FillersLink.h"
#include "engine/Links.h"
#include "engine/LiveLink.h"
#include "engine/MonitorLink.h"
#include "engine/LoudnessLink.h"
#include "engine/NewsLink.h"
#include "engine/OperatorLink.h"
#include "engine/OverlaysLink.h"
#include "engine/ScheduleLink.h"
#include "engine/ScrollBandLink.h"
#include "playlist/OperatorPanels.h"

#include <gtest/gtest.h>

// The program's start-up installs an object behind every link of the output
// window, so that nothing it calls falls back on the tests' do-nothing fakes.
TEST(ProgramLinks, StartUpInstallsEveryLink)
{
    Links::resetAll();
    registerProgramAtStartUp();
    EXPECT_TRUE(Links::slot<OperatorLink>());
    EXPECT_TRUE(Links::slot<OverlaysLink>());
    EXPECT_TRUE(Links::slot<ScrollBandLink>());
    EXPECT_TRUE(Links::slot<NewsLink>());
    EXPECT_TRUE(Links::slot<LiveLink>());
    EXPECT_TRUE(Links::slot<ScheduleLink>());
    EXPECT_TRUE(Links::slot<FeedsLink>());
    EXPECT_TRUE(Links::slot<FillersLink>());
    EXPECT_TRUE(Links::slot<MonitorLink>());
    EXPECT_TRUE(Links::slot<LoudnessLink>());
    EXPECT_TRUE(Links::slot<DistributionLink>());
    Forms::unloadAll();
    OperatorPanels::clear();
    Links::resetAll();
}
