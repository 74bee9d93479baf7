#include "PrefsRegistration.h"

#include "core/Forms.h"
#include "frmPref.h"
#include "frmShowSWF.h"
#include "frmViewFLC.h"
#include "news/BarTimingRequest.h"
#include "platform/SharedHelpers.h"

namespace {

frmPref* settingsDialog() { return Forms::find<frmPref>(QStringLiteral("frmPref")); }

}

void registerPrefsAtStartUp()
{
    Forms::registerForm<frmPref>("frmPref");
    Forms::registerForm<frmShowSWF>("frmShowSWF");
    Forms::registerForm<frmViewFLC>("frmViewFLC");

    ReplyRoutes::setBrowse(QStringLiteral("5"), [](QString& path) {
        if (frmPref* settings = settingsDialog()) settings->CD5(path);
    });
    ReplyRoutes::setBrowse(QStringLiteral("9"), [](QString& path) {
        if (frmPref* settings = settingsDialog()) settings->CD9(path);
    });
    ReplyRoutes::setBrowse(QStringLiteral("10"), [](QString& path) {
        if (frmPref* settings = settingsDialog()) settings->CD11(path);
    });
    // The dialog owns the now, now/next and back-in bars' values in the bar preview.
    for (const char* mode : { "NOWONLY", "NOWNEXT", "BACKIN" })
        BarPreview::setOwner(QLatin1String(mode),
            { [mode]() -> std::optional<BarTimingRequest> {
                 const frmPref* settings = settingsDialog();
                 return settings ? std::optional(settings->barTiming(QLatin1String(mode))) : std::nullopt;
             },
                [](const BarTimingRequest& confirmed) {
                    if (frmPref* settings = settingsDialog()) settings->takeBarTiming(confirmed);
                } });
}
