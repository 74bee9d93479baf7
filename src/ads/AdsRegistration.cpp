#include "AdsRegistration.h"

#include "AdFilesForBand.h"
#include "core/Forms.h"
#include "frmMakeAds.h"
#include "frmPainter.h"

void registerAdsAtStartUp()
{
    ScrollAdFiles::install(std::make_unique<AdFilesForBand>());
    Forms::registerForm<frmMakeAds>(frmMakeAds::WindowName);
    Forms::registerForm<frmPainter>("frmPainter");
    frmPainter::registerReplies();
}
