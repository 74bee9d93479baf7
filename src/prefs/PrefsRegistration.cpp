#include "PrefsRegistration.h"

#include "core/Forms.h"
#include "frmPref.h"
#include "frmShowPNG.h"
#include "frmShowSWF.h"
#include "frmViewFLC.h"
#include "news/BarTimingRequest.h"
#include "news/frmNewsRelevant.h"
#include "platform/SharedHelpers.h"
#include "ui/frmBrowse.h"

#include <QLabel>
#include <QLineEdit>

namespace {

frmPref* settingsDialog() { return Forms::find<frmPref>(QStringLiteral("frmPref")); }

}

void registerPrefsAtStartUp()
{
    Forms::registerForm<frmPref>("frmPref");
    Forms::registerForm<frmShowSWF>("frmShowSWF");
    Forms::registerForm<frmViewFLC>("frmViewFLC");
    Forms::registerWindow(QStringLiteral("frmShowPNG"), [] { return new frmShowPNG; });

    ReplyRoutes::setBrowse(QStringLiteral("5"), [](QString& path) {
        if (frmPref* settings = settingsDialog()) settings->CD5(path);
    });
    ReplyRoutes::setBrowse(QStringLiteral("9"), [](QString& path) {
        if (frmPref* settings = settingsDialog()) settings->CD9(path);
    });
    ReplyRoutes::setBrowse(QStringLiteral("10"), [](QString& path) {
        if (frmPref* settings = settingsDialog()) settings->CD11(path);
    });
    // After a reply the browser opens the preview on the chosen file: with the
    // dialog's margins and timing when the dialog is open.
    frmBrowse::setBarPreviewOpener([](const QString& mode, const QString& path) {
        frmPref* settings = settingsDialog();
        if (settings && mode != u"BREAKING") {
            settings->ShowBarPreview(mode);
            return;
        }
        auto* news = Forms::find<frmNewsRelevant>(QLatin1String(frmNewsRelevant::WindowName));
        BarTimingRequest request
            = news && mode == u"BREAKING" ? news->breakingNewsBarRequest() : BarTimingRequest {};
        request.mode = mode;
        request.frameFile = path;
        BarPreview::open(request);
    });
    // The preview with the text's place, font and seconds its opener hands over.
    BarPreview::setOpener([](const BarTimingRequest& request) {
        auto* preview = Forms::load<frmShowPNG>(QStringLiteral("frmShowPNG"));
        if (!preview) return;
        preview->lblMode->setText(request.mode);
        preview->lblPNGFile->setText(request.frameFile);
        if (request.mode == u"BREAKING") {
            preview->lbltop->setText(request.textTop);
            preview->lblLeft->setText(request.textLeft);
            preview->lblFontName->setText(request.fontName);
            preview->lblFontSize->setText(request.fontSize);
            preview->txtNowIn->setText(request.inSeconds);
            preview->txtNowOut->setText(request.outSeconds);
        }
        preview->showTimingFor(request.mode);
        preview->show();
        preview->raise();
    });
}
