/*
 * Shows a list of media files and, on a double-click, what the player reports about one of them.
 * ShowFillerOrder replaces the list together with the folder its bare names belong to, and
 * List1_DblClick needs that folder to build a path. The player stays hidden and is used only to
 * open a file and read its details.
 */
#include "frmRandomList.h"

#include "core/Settings.h"
#include "engine/FillersLink.h"
#include "engine/Links.h"
#include "media/Cadmer.h"
#include "platform/ErrorTrap.h"
#include "media/Players.h"
#include "platform/RuntimeError.h"
#include "ui/Screenshot.h"

#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

frmRandomList::frmRandomList()
{
    Screenshot::attach(this, QStringLiteral("\\QD-randomList"));
    setWindowTitle(QStringLiteral("Current Filler Random List"));
    auto* grid = new QGridLayout(this);
    List1 = new QListWidget;
    List1->setObjectName(QStringLiteral("List1"));
    Label2 = new QLabel(QStringLiteral("Double Click to check codecs"));
    Label1 = new QLabel;
    Label1->setStyleSheet(QStringLiteral("color: rgb(255, 0, 0);"));
    Label1->setWordWrap(true);
    Cadmer1 = Players::make(this);
    Cadmer1->widget()->hide();
    cmdRandomize = new QPushButton(QStringLiteral("&Randomize"));
    cmdRandomize->setObjectName(QStringLiteral("cmdRandomize"));
    Command1 = new QPushButton(QStringLiteral("&OK"));
    grid->addWidget(List1, 0, 0, 1, 2);
    grid->addWidget(Label2, 1, 0, 1, 2);
    grid->addWidget(Label1, 2, 0, 1, 2);
    grid->addWidget(cmdRandomize, 3, 0);
    grid->addWidget(Command1, 3, 1);
    const QString tag = QStringLiteral("Random List");
    ErrorTrap::connect(cmdRandomize, &QPushButton::clicked, this, tag, [this] { cmdRandomize_Click(); });
    ErrorTrap::connect(Command1, &QPushButton::clicked, this, tag, [this] { hide(); });
    ErrorTrap::connect(List1, &QListWidget::itemDoubleClicked, this, tag, [this] { List1_DblClick(); });
    setWindowFlag(Qt::WindowCloseButtonHint, false);
}

// Category folder 10 serves until ShowFillerOrder names another.
void frmRandomList::Form_Load() { m_fillerFolder = Settings.run.CategoryFolders[10]; }

void frmRandomList::ShowFillerOrder(const QString& folder, const QStringList& names)
{
    m_fillerFolder = folder;
    List1->clear();
    List1->addItems(names);
}

// This only makes the call to the engine; the list on show is not touched here.
void frmRandomList::cmdRandomize_Click() { Links::call(&FillersLink::MakeRandomNosList); }

void frmRandomList::List1_DblClick()
{
    const QListWidgetItem* item = List1->currentItem();
    if (!item) return;
    const QString entry = item->text();
    // Takes the last three characters, not the real extension: clip.mp4 shows MP4, but clip.mpeg
    // shows PEG. It is set before opening, so it also shows for a file that fails.
    Label2->setText(entry.right(3).toUpper());
    // Filler entries are bare names of the filler folder.
    const QString path
        = entry.contains(QLatin1Char('\\')) ? entry : m_fillerFolder + QLatin1Char('\\') + entry;
    try {
        Cadmer1->Open(path, 0, 0, 0);
    } catch (const RuntimeError&) {
        Label1->setText(QStringLiteral("No proper Decoders to Open this File found"));
        return;
    }
    QString info = Cadmer1->MediaInfo();
    // The details are separated by percent signs. The full path goes first, because removing the
    // bare name first would leave the folder part behind.
    info.remove(path + QLatin1Char('%'));
    info.remove(entry + QLatin1Char('%'));
    Label1->setText(info.replace(QLatin1Char('%'), QStringLiteral(" | ")));
}
