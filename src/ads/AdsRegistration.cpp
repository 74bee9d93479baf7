#include "AdsRegistration.h"

#include "AdFilesForBand.h"
#include "core/Forms.h"
#include "frmPainter.h"

void registerAdsAtStartUp()
{
    ScrollAdFiles::install(std::make_unique<AdFilesForBand>());
    Forms::registerForm<frmPainter>("frmPainter");
    frmPainter::registerReplies();
}
