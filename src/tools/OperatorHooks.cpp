#include "OperatorHooks.h"

#include "core/Forms.h"
#include "core/Settings.h"
#include "frmMark.h"
#include "frmRandomList.h"
#include "frmVideoInstructions.h"
#include "platform/ErrorTrap.h"
#include "playlist/OperatorPanels.h"
#include "playlist/PlaylistGrid.h"
#include "playlist/SessionState.h"
#include "playlist/frmMovieData.h"

#include <QKeyEvent>
#include <QLayout>
#include <QMenu>
#include <QPushButton>
#include <QTableView>

namespace {

const QString MarkWindow = QStringLiteral("frmMark");

// The media path of a grid row for the tag editor: category and spot-ad
// rows, and extra folder rows; none for LIVE, COMING UP and BLANK.
QString mediaPathOf(const frmMovieData& w, int row)
{
    const int cat = w.cell(row, PlaylistGrid::CAT).toInt();
    QString folder;
    if (cat >= 0 && cat <= 11) {
        folder = cat >= 1 && cat <= 10 ? Settings.run.CategoryFolders[cat] : QString();
        if (folder.isEmpty()) folder = Settings.run.AdFolder;
    } else if (cat > CategoryCode::FirstExtra) {
        folder = w.ExtraFolderPaths.value(cat - CategoryCode::FirstExtra - 1);
    }
    if (folder.isEmpty()) return {};
    return folder + QLatin1Char('\\') + w.cell(row, PlaylistGrid::File).trimmed();
}

void markRow(frmMovieData& w, int row)
{
    const int cat = w.cell(row, PlaylistGrid::CAT).toInt();
    if (cat == CategoryCode::ComingUp || cat == CategoryCode::Blank) return;
    Forms::show(MarkWindow);
    if (auto* mark = Forms::find<frmMark>(MarkWindow)) mark->openForRow(row);
}

void editTags(frmMovieData& w, int row)
{
    const QString path = mediaPathOf(w, row);
    if (path.isEmpty()) return;
    Session.TagEditorFile = path;
    Forms::unload(QStringLiteral("frmTag_editor")); // read anew for this file
    Forms::show(QStringLiteral("frmTag_editor"));
}

// The grid's "Options" menu, for a grid that holds entries.
void showOptionsMenu(frmMovieData& w, const QPoint& at)
{
    if (w.Rows() <= 1) return;
    auto* menu = new QMenu(QStringLiteral("Options"), &w);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const int row = w.FlexG->currentIndex().row() + 1;
    QObject::connect(menu->addAction(QStringLiteral("Instruction")), &QAction::triggered, menu, [row] {
        ErrorTrap::ignore(QStringLiteral("Options"), [row] { frmVideoInstructions::SetVideoInstru(row); });
    });
    QObject::connect(menu->addAction(QStringLiteral("Play at Fixed Time")), &QAction::triggered, menu,
        [&w] { ErrorTrap::ignore(QStringLiteral("Options"), [&w] { w.mnuFixTime_Click(); }); });
    menu->popup(w.FlexG->viewport()->mapToGlobal(at));
}

// Keys M and Q on the playlist grid: the mark dialog and the tag editor for
// the current row.
class GridKeys : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress) return QObject::eventFilter(watched, event);
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key != Qt::Key_M && key != Qt::Key_Q) return QObject::eventFilter(watched, event);
        ErrorTrap::ignore(QStringLiteral("Grid Keys"), [key] {
            frmMovieData* w = frmMovieData::loaded();
            if (!w) return;
            const int row = w->FlexG->currentIndex().row() + 1;
            if (row < 1) return;
            if (key == Qt::Key_M)
                markRow(*w, row);
            else
                editTags(*w, row);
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
        window.FlexG->setContextMenuPolicy(Qt::CustomContextMenu);
        ErrorTrap::connect(window.FlexG, &QWidget::customContextMenuRequested, &window,
            QStringLiteral("Options"), [&window](const QPoint& at) { showOptionsMenu(window, at); });
        ErrorTrap::connect(window.cmdRandomFillers, &QPushButton::clicked, &window,
            QStringLiteral("Random List"), [] { Forms::show(QStringLiteral("frmRandomList")); });
        ErrorTrap::connect(
            window.Command21, &QPushButton::clicked, &window, QStringLiteral("Movie Wizard"), [&window] {
                if (window.Command21->text() == QLatin1String("Movie Wiz"))
                    Forms::show(QStringLiteral("frmAMovieWiz"));
            });
        // The shortcut bar loads with the operator window, hidden, and its
        // "Short Cuts" button shows it (loading it anew once it was closed).
        if (QWidget* bar = Forms::load(QStringLiteral("frmToolsGoto"))) bar->move(5500 / 15, bar->y());
        auto* shortCuts = new QPushButton(QStringLiteral("Short Cuts"), window.Picture10);
        shortCuts->setObjectName(QStringLiteral("cmdShortCuts"));
        if (window.Picture10->layout()) window.Picture10->layout()->addWidget(shortCuts);
        ErrorTrap::connect(shortCuts, &QPushButton::clicked, &window, QStringLiteral("Short Cuts"),
            [] { Forms::show(QStringLiteral("frmToolsGoto")); });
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
