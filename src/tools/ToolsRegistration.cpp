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

namespace {

template <class Window> void registerWindow(const char* name)
{
    Forms::registerWindow(QString::fromLatin1(name), [] {
        auto* window = new Window;
        window->Form_Load();
        return window;
    });
}

}

void registerToolsAtStartUp()
{
    registerWindow<frmCat>("frmCat");
    registerWindow<frmMoreCats>("frmMoreCats");
    registerWindow<frmBlank>("frmBlank");
    registerWindow<frmNewPlayTime>("frmNewPlayTime");
    registerWindow<frmMark>("frmMark");
    registerWindow<frmMultiFileSelector>("frmMultiFileSelector");
    registerWindow<frmRandomList>("frmRandomList");
    registerWindow<frmAMovieWiz>("frmAMovieWiz");
    registerWindow<frmTag_editor>("frmTag_editor");
    registerWindow<frmVideoInstructions>("frmVideoInstructions");
    registerWindow<frmToolsGoto>("frmToolsGoto");
    ReplyRoutes::setBrowse(QStringLiteral("VINSTR"), [](QString& name) {
        if (auto* d = Forms::find<frmVideoInstructions>(QStringLiteral("frmVideoInstructions")))
            d->LogoPicked(name);
    });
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
