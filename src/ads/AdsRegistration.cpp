/*
 * Connects the ads subsystem to the rest of the program. It installs the ad file reader for the
 * scroll band, then registers each ad window under a name with Forms. Four of the windows also
 * register replies, each after its own form has been registered.
 */
#include "AdsRegistration.h"

#include "AdFilesForBand.h"
#include "core/Forms.h"
#include "frmMakeAdLine.h"
#include "frmMakeAds.h"
#include "frmMakeScript.h"
#include "frmPainter.h"
#include "frmScriptsForEdit.h"
#include "frmSelectAdPath.h"
#include "frmSelectJPGSCROLL.h"
#include "frmSelectLogo.h"

void registerAdsAtStartUp()
{
    // The reader is handed over as a unique_ptr, so nothing here keeps hold of it.
    ScrollAdFiles::install(std::make_unique<AdFilesForBand>());
    Forms::registerForm<frmMakeAds>(frmMakeAds::WindowName);
    frmMakeAds::registerReplies();
    Forms::registerForm<frmScriptsForEdit>("frmScriptsForEdit");
    Forms::registerForm<frmMakeScript>("frmMakeScript");
    frmScriptsForEdit::registerReplies();
    frmMakeScript::registerReplies();
    Forms::registerForm<frmMakeAdLine>("frmMakeAdLine");
    Forms::registerForm<frmSelectAdPath>("frmSelectAdPath");
    Forms::registerForm<frmSelectJPGSCROLL>("frmSelectJPGSCROLL");
    Forms::registerForm<frmSelectLogo>("frmSelectLogo");
    Forms::registerForm<frmPainter>("frmPainter");
    frmPainter::registerReplies();
}
