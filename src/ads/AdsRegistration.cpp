#include "AdsRegistration.h"

#include "AdFilesForBand.h"
#include "core/Forms.h"
#include "frmMakeAds.h"
#include "frmMakeScript.h"
#include "frmPainter.h"
#include "frmScriptsForEdit.h"

void registerAdsAtStartUp()
{
    ScrollAdFiles::install(std::make_unique<AdFilesForBand>());
    Forms::registerForm<frmMakeAds>(frmMakeAds::WindowName);
    Forms::registerForm<frmScriptsForEdit>("frmScriptsForEdit");
    Forms::registerForm<frmMakeScript>("frmMakeScript");
    frmScriptsForEdit::registerReplies();
    frmMakeScript::registerReplies();
    Forms::registerForm<frmPainter>("frmPainter");
    frmPainter::registerReplies();
}
