#include "OperatorHooks.h"

#include "core/Forms.h"
#include "frmMark.h"
#include "frmRandomList.h"
#include "platform/ErrorTrap.h"
#include "playlist/OperatorPanels.h"
#include "playlist/PlaylistGrid.h"
#include "playlist/frmMovieData.h"

#include <QKeyEvent>
#include <QPushButton>
#include <QTableView>

namespace {

const QString MarkWindow = QStringLiteral("frmMark");

// Key M on the playlist grid: the mark dialog for the current row.
class GridKeys : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress || static_cast<QKeyEvent*>(event)->key() != Qt::Key_M)
            return QObject::eventFilter(watched, event);
        ErrorTrap::ignore(QStringLiteral("Mark"), [] {
            frmMovieData* w = frmMovieData::loaded();
            if (!w) return;
            const int row = w->FlexG->currentIndex().row() + 1;
            if (row < 1) return;
            const int cat = w->cell(row, PlaylistGrid::CAT).toInt();
            if (cat == CategoryCode::ComingUp || cat == CategoryCode::Blank) return;
            Forms::show(MarkWindow);
            if (auto* mark = Forms::find<frmMark>(MarkWindow)) mark->openForRow(row);
        });
        return true;
    }
};

}

void OperatorHooks::install()
{
    OperatorPanels::add([](frmMovieData& window) {
        // Runs after the window's own handler has loaded the mark dialog.
        ErrorTrap::connect(window.cmdMIMO, &QPushButton::clicked, &window, QStringLiteral("Mark"), [] {
            if (auto* mark = Forms::find<frmMark>(MarkWindow)) mark->openForLibrary();
        });
        window.FlexG->installEventFilter(new GridKeys(window.FlexG));
        ErrorTrap::connect(window.cmdRandomFillers, &QPushButton::clicked, &window, QStringLiteral("Random List"),
            [] { Forms::show(QStringLiteral("frmRandomList")); });
        ErrorTrap::connect(window.Command21, &QPushButton::clicked, &window, QStringLiteral("Movie Wizard"), [&window] {
            if (window.Command21->text() == QLatin1String("Movie Wiz")) Forms::show(QStringLiteral("frmAMovieWiz"));
        });
        // "All Formats" has filled the list: it is no filler order to shuffle.
        ErrorTrap::connect(window.cmdViewAllFormats, &QPushButton::clicked, &window, QStringLiteral("Random List"), [] {
            if (auto* list = Forms::find<frmRandomList>(QStringLiteral("frmRandomList"))) {
                list->cmdRandomize->hide();
                list->setWindowTitle(QStringLiteral("All Format List"));
            }
        });
    });
}
