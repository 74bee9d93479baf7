#include "AdsRegistration.h"

#include "AdFilesForBand.h"
#include "core/Forms.h"
#include "frmSelectLogo.h"

void registerAdsAtStartUp()
{
    ScrollAdFiles::install(std::make_unique<AdFilesForBand>());
    Forms::registerForm<frmSelectLogo>("frmSelectLogo");
}
