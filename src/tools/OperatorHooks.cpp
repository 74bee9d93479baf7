#include "OperatorHooks.h"

#include "core/Forms.h"
#include "frmRandomList.h"
#include "platform/ErrorTrap.h"
#include "playlist/OperatorPanels.h"
#include "playlist/frmMovieData.h"

#include <QPushButton>

void OperatorHooks::install()
{
    OperatorPanels::add([](frmMovieData& window) {
        // "All Formats" has filled the list: it is no filler order to shuffle.
        ErrorTrap::connect(
            window.cmdViewAllFormats, &QPushButton::clicked, &window, QStringLiteral("Random List"), [] {
                if (auto* list = Forms::find<frmRandomList>(QStringLiteral("frmRandomList"))) {
                    list->cmdRandomize->hide();
                    list->setWindowTitle(QStringLiteral("All Format List"));
                }
            });
    });
}
