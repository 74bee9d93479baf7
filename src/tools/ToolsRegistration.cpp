#include "ToolsRegistration.h"

#include "core/Forms.h"
#include "frmCat.h"
#include "frmMoreCats.h"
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
    ReplyRoutes::setFolderPicked(QStringLiteral("NOR"), [] {
        if (auto* folders = Forms::find<frmCat>(QStringLiteral("frmCat"))) folders->PathSelected();
    });
    ReplyRoutes::setFolderPicked(QStringLiteral("EXT"), [] {
        if (auto* more = Forms::find<frmMoreCats>(QStringLiteral("frmMoreCats"))) more->Pathseldone();
    });
}
