#include "ToolsRegistration.h"

#include "OperatorHooks.h"
#include "core/Forms.h"
#include "engine/FillerOrderList.h"
#include "frmAMovieWiz.h"
#include "frmBlank.h"
#include "frmCat.h"
#include "frmMark.h"
#include "frmMoreCats.h"
#include "frmMultiFileSelector.h"
#include "frmNewPlayTime.h"
#include "frmRandomList.h"
#include "frmTag_editor.h"
#include "frmToolsGoto.h"
#include "frmVideoInstructions.h"
#include "platform/SharedHelpers.h"

void registerToolsAtStartUp()
{
    Forms::registerForm<frmCat>("frmCat");
    Forms::registerForm<frmMoreCats>("frmMoreCats");
    Forms::registerForm<frmBlank>("frmBlank");
    Forms::registerForm<frmNewPlayTime>("frmNewPlayTime");
    Forms::registerForm<frmMark>("frmMark");
    Forms::registerForm<frmMultiFileSelector>("frmMultiFileSelector");
    Forms::registerForm<frmRandomList>("frmRandomList");
    Forms::registerForm<frmAMovieWiz>("frmAMovieWiz");
    Forms::registerForm<frmTag_editor>("frmTag_editor");
    Forms::registerForm<frmVideoInstructions>("frmVideoInstructions");
    Forms::registerForm<frmToolsGoto>("frmToolsGoto");
    // The first shuffle loads the list window hidden; it shows when asked.
    FillerOrderList::setViewer([](const QString& folder, const QStringList& names) {
        if (auto* list = Forms::load<frmRandomList>(QStringLiteral("frmRandomList")))
            list->ShowFillerOrder(folder, names);
    });
    OperatorHooks::install();
    ReplyRoutes::setFolderPicked(QStringLiteral("NOR"), [] {
        if (auto* folders = Forms::find<frmCat>(QStringLiteral("frmCat"))) folders->PathSelected();
    });
    ReplyRoutes::setFolderPicked(QStringLiteral("EXT"), [] {
        if (auto* more = Forms::find<frmMoreCats>(QStringLiteral("frmMoreCats"))) more->Pathseldone();
    });
}
