// The media library: category lists, extra categories and the preview.
#include "core/Forms.h"
#include "OperatorLivePanels.h"
#include "SessionState.h"
#include "TimeText.h"
#include "core/AppGlobals.h"
#include "core/ExtraCategories.h"
#include "core/Placeholder.h"
#include "core/Settings.h"
#include "frmMovieData.h"
#include "media/Cadmer.h"
#include "platform/ErrorTrap.h"
#include "platform/RuntimeError.h"
#include "platform/SharedHelpers.h"
#include "platform/VbValue.h"
#include "platform/WinPath.h"
#include "ui/MouseWheel.h"

#include <QComboBox>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QHeaderView>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace {

// Slots of FileForTab without a page of their own: 0 to 10 are pages of SSTab1, 11 sits in
// Picture6 and 12 under Combo1 on the MORE page. That page has tab index 11, so its tab index is
// not the index of the list it shows.
constexpr int ExtraCategoryList = 12;
constexpr int LiveClipList = 11;
// The longest clip whose length plus one still fits a 16-bit duration.
constexpr double LongestClip = 32766;

// Reads back the folder that fillList stored with the names. Paths built from it fit the names on
// show even when the settings have changed since the list was filled.
QString listFolder(const QListWidget* list) { return list->property("folder").toString(); }

// Shows the media files of `folder` in `list`; a missing folder raises 76.
void fillList(QListWidget* list, const QString& folder)
{
    WinPath::requireDrive(folder, Err::PathNotFound);
    const QDir dir(WinPath::toLocal(folder));
    if (folder.isEmpty() || !dir.exists()) raiseError(Err::PathNotFound, "Path not found");
    // Splits at semicolons and drops empty parts. If nothing is left, the filter list is empty and
    // QDir returns the files of every type.
    const QStringList pattern = App.MediaFilePattern.split(u';', Qt::SkipEmptyParts);
    // All the checks that raise stand before this line, so a refused folder leaves the old names
    // and the old folder property together, still matching each other.
    list->clear();
    list->addItems(dir.entryList(pattern, QDir::Files, QDir::Name | QDir::IgnoreCase));
    list->setProperty("folder", folder);
}

// Takes what follows the last dot, in capitals: "Clip.v2.mpg" gives "MPG". A name without a dot
// gives an empty string.
QString extensionOf(const QString& name)
{
    const int dot = name.lastIndexOf(u'.');
    return dot < 0 ? QString() : name.mid(dot + 1).toUpper();
}

}

// Needs SSTab1, Picture6 with its layout and the window's own layout to be in place already, since
// all of them are used here without a check.
void frmMovieData::buildLibrary(QWidget* strip)
{
    for (int i = 0; i < int(FileForTab.size()); ++i) {
        FileForTab[i] = new QListWidget(this);
        FileForTab[i]->setObjectName(QString("FileForTab%1").arg(i));
    }
    // Pages are added in list order, so for 0 to 10 the tab index equals the FileForTab index. The
    // MORE page must follow as number 11, because LoadCategories and CheckClipBeforeAdd address it
    // by that number.
    for (int tab = 0; tab <= 10; ++tab)
        SSTab1->addTab(FileForTab[tab], "");
    Picture11 = new QWidget(strip);
    Picture11->setObjectName("Picture11");
    auto* more = new QVBoxLayout(Picture11);
    Combo1 = new QComboBox(Picture11);
    Combo1->setObjectName("Combo1");
    Combo1->setEditable(true);
    // This text doubles as a marker: LoadExtraCategoriesIfAny takes it to mean that no category
    // was chosen yet and shows "Select Category" in its place.
    Combo1->setEditText("Combo1");
    LabelMessage = new QLabel(Picture11);
    LabelMessage->setObjectName("LabelMessage");
    more->addWidget(Combo1);
    more->addWidget(LabelMessage);
    more->addWidget(FileForTab[ExtraCategoryList]);
    SSTab1->addTab(Picture11, "MORE...   ");
    Picture6->layout()->addWidget(FileForTab[LiveClipList]);
    Picture9 = new QWidget(Picture6);
    Picture9->setObjectName("Picture9");
    Picture12 = new QWidget(Picture6);
    Picture12->setObjectName("Picture12");

    auto* buttons = new QWidget(this);
    auto* row = new QHBoxLayout(buttons);
    auto make = [&](const char* name, const char* caption) {
        auto* b = new QPushButton(caption, buttons);
        b->setObjectName(name);
        row->addWidget(b);
        return b;
    };
    cmdRefresh = make("cmdRefresh", "Refresh");
    cmdViewAllFormats = make("cmdViewAllFormats", "All Formats");
    Command16 = make("Command16", "Check");
    layout()->addWidget(buttons);
}

void frmMovieData::LoadCategories()
{
    for (int tab = 0; tab <= 8; ++tab) {
        // The settings count categories from 1, so tab 0 shows CategoryNames[1]. The name is held
        // by reference: an empty one is replaced by ten spaces in the settings themselves, not
        // just on the tab.
        QString& name = Settings.run.CategoryNames[tab + 1];
        if (name.isEmpty()) name = QString(10, u' ');
        SSTab1->setTabText(tab, name.size() < 10 ? name + QString(11 - name.size(), u' ') : name);
    }
    // Replaces the caption the loop has just given tab 8. The loop still has to pass over that tab
    // to fill an empty CategoryNames[9].
    SSTab1->setTabText(8, " NOSCROLL ");
    SSTab1->setTabText(9, "FILLERS   ");
    SSTab1->setTabText(10, "ADS       ");
    SSTab1->setTabText(11, "MORE...   ");

    auto setUp = [](QListWidget* list, const QString& folder) {
        // A category the operator has not given a folder yet is an empty
        // list, not a missing folder to warn about at every opening.
        if (folder.trimmed().isEmpty()) {
            list->clear();
            return;
        }
        try {
            fillList(list, folder);
        } catch (const RuntimeError& e) {
            // A missing folder is reported and an unavailable device passed over in silence, and
            // in both cases the next list is still loaded. Any other error is thrown on to the
            // outer handler, which ends the loading.
            if (e.number() == Err::PathNotFound)
                SharedHelpers::ShowMessage("Folder Path '" + folder + "' not found");
            else if (e.number() != Err::DeviceUnavailable)
                throw;
        }
    };
    try {
        // Lists 0 to 9 take folders 1 to 10. The ADS page and the list in Picture6 then both show
        // the ad folder.
        for (int i = 0; i <= 9; ++i)
            setUp(FileForTab[i], Settings.run.CategoryFolders[i + 1]);
        setUp(FileForTab[10], Settings.run.AdFolder);
        setUp(FileForTab[LiveClipList], Settings.run.AdFolder);
    } catch (const RuntimeError&) {
        // Any other failure leaves the remaining lists as they were.
    }
}

void frmMovieData::LoadExtraCategoriesIfAny()
{
    // Kept before clear(), which also empties the edit field of the combo box.
    const QString remembered = Combo1->currentText();
    Combo1->clear();
    try {
        const QList<ExtraCategories::Category> categories = ExtraCategories::read(App.DataFolder);
        if (categories.isEmpty()) return;
        ExtraFolderPaths.clear();
        for (const ExtraCategories::Category& c : categories) {
            // Titles and paths are appended in step, so a row number of Combo1 is also the index
            // of its folder in ExtraFolderPaths. Combo1_Click relies on this.
            Combo1->addItem(c.title);
            ExtraFolderPaths.append(c.path);
        }
    } catch (const RuntimeError& e) {
        SharedHelpers::ShowMessage("Error when Loading More Categories LECA" + Vb::Str(e.number()));
        return;
    }
    // The names in this list belong to an earlier choice. It stays hidden until Combo1_Click has
    // filled it for a new one.
    FileForTab[ExtraCategoryList]->hide();
    // Adding the first item to an empty combo box makes it current and puts its title in the edit
    // field. This line puts back what stood there before.
    Combo1->setEditText(remembered.compare("COMBO1", Qt::CaseInsensitive) == 0 ? "Select Category" : remembered);
}

void frmMovieData::RefreshCategories()
{
    LoadCategories();
    LoadExtraCategoriesIfAny();
}

void frmMovieData::Combo1_Click(int index)
{
    QListWidget* list = FileForTab[ExtraCategoryList];
    // Hidden first and shown again only after fillList has succeeded, so the files of the previous
    // category never stand under the new title. On an error the list remains hidden.
    list->hide();
    Combo1->setEditText(Combo1->itemText(index));
    // Extra categories are numbered from 101: the first row gives 101, the third 103. That keeps
    // them apart from 1 to 11, the numbers CheckClipBeforeAdd derives from the other pages.
    HotCat4Extra = qint16(index + 101);
    try {
        fillList(list, ExtraFolderPaths.value(index));
        LabelMessage->clear();
        list->show();
    } catch (const RuntimeError& e) {
        if (e.number() == Err::PathNotFound) LabelMessage->setText("Invalid Path");
    }
}

void frmMovieData::FileForTab_Click(int index)
{
    QListWidget* list = FileForTab[index];
    if (!list->currentItem()) return;
    const QString name = list->currentItem()->text();
    Session.TagEditorFile = listFolder(list) + "\\" + name;
    Label31->setText(name);
    lblExtension->setText(extensionOf(name));
    PicSwf->hide();
    Picture1->hide();
}

void frmMovieData::setAddInsertEnabled(bool enabled)
{
    cmdAdd->setEnabled(enabled);
    CmdIns->setEnabled(enabled);
}

// Starts a muted preview of the chosen file, on the live player when SSTab2 shows page 0 and on
// CadmerLoad otherwise. The list is disabled meanwhile and is still disabled when this returns
// after a successful start; only a failure or a missing live player enables it here.
void frmMovieData::FileForTab_DblClick(int index)
{
    QListWidget* list = FileForTab[index];
    if (!list->currentItem()) return;
    const QString name = list->currentItem()->text();
    // Add and Insert go off until the new clip has been examined. CheckClipBeforeAdd turns them on
    // again, which happens only on the CadmerLoad branch.
    setAddInsertEnabled(false);
    list->setEnabled(false);
    PreviewListIndex = index;
    MoreFFile = listFolder(list) + "\\" + name;
    try {
        if (SSTab2->currentIndex() != 0) {
            // The order matters on this branch: CheckClipBeforeAdd asks CadmerLoad for its
            // duration and uses MoreFFile for the caption, so both must already stand for the new
            // clip.
            CadmerLoad->setVolume(0);
            CadmerLoad->Open(MoreFFile, 1, 1.2, 0);
            CadmerLoad->Play();
            CheckClipBeforeAdd();
        } else if (Cadmer* live = livePanels().Cadmer1Live()) {
            // The frame at one second, over the same short range as on the
            // other pages: its end gives the list back.
            live->Open(MoreFFile, 1, 1.2, 0);
            live->setVolume(0);
            live->Play();
            livePanels().LoadPreviewForLive();
        } else {
            list->setEnabled(true);
        }
        lblSelectedfile_Caption = name;
    } catch (const RuntimeError&) {
        SharedHelpers::ShowMessage("No proper Decoders to Open this File found");
        list->setEnabled(true);
    }
}

// Reads the clip open in CadmerLoad and prepares the category, the marks and the labels for adding
// it. The buttons are enabled first and switched off again where the length does not allow their
// use.
void frmMovieData::CheckClipBeforeAdd()
{
    Picture1->hide();
    PicSwf->hide();
    Picture2->show();
    setAddInsertEnabled(true);
    // Other pages give their index plus one, so page 0 is category 1 and the ADS page, index 10,
    // is category 11. The MORE page takes the number Combo1_Click stored.
    hotcat = SSTab1->currentIndex() == 11 ? HotCat4Extra : qint16(SSTab1->currentIndex() + 1);
    cmdMIMO->setEnabled(true);
    cmdPlayViewLoadedFile->setEnabled(true);
    const QString shortWarning = "This File is showing Duration of \r\n 0 Seconds in Microsoft Windows\rYou can play "
                                 "it but the Playlist Time Schedule will not be calculated properly";
    const double length = CadmerLoad->Duration();
    // An unreadable length counts as 0 on the label. Add and Insert stay on after the warning, but
    // cmdMIMO goes off.
    if (!std::isfinite(length) || length < 0) {
        lblMovDurn->setText("0");
        SharedHelpers::ShowMessage(shortWarning);
        cmdMIMO->setEnabled(false);
        return;
    }
    const double d = std::floor(length);
    // A playlist entry holds at most 32,767 seconds: a longer clip cannot be
    // placed, so Add and Insert stay off and the operator learns why.
    if (d > LongestClip) {
        setAddInsertEnabled(false);
        cmdMIMO->setEnabled(false);
        // The length is capped before the cast, since converting a double beyond the range of
        // qint32 is undefined behaviour.
        SharedHelpers::ShowMessage("This File lasts " + TimeText::SecondsToHMS(qint32(std::min(d, 2e9)))
            + ", longer than a playlist entry can hold (" + TimeText::SecondsToHMS(qint32(LongestClip))
            + "). It cannot be added to the Playlist.");
        return;
    }
    if (d == 0) SharedHelpers::ShowMessage(shortWarning);
    // The mark-out is one second past the whole seconds: a clip of 90.7 seconds shows 90 and gets
    // marks 0 and 91. A clip under one second is warned about and still gets marks 0 and 1.
    lblAMto->setText(QString::number(d + 1));
    Session.MarkOutSeconds = qint32(d + 1);
    lblAMfrom->setText("0");
    Session.MarkInSeconds = 0;
    lblMovDurn->setText(QString::number(d));
    Label31->setText(MoreFFile.toUpper() + " (" + TimeText::SecondsToHMS(qint32(d)) + ")");
    lblExtension->setText(extensionOf(MoreFFile));
    setWindowTitle(App.EditionDisplayName + " - Play  ");
}

void frmMovieData::cmdBlank_Click()
{
    // The mode is stored before the window is shown, because cmdLive_Click opens the same window
    // with a different mode.
    Session.BlankDialogMode = "BLANK";
    Forms::show("frmBlank", "Blank");
}

void frmMovieData::cmdLive_Click()
{
    Session.BlankDialogMode = "LIVE";
    Forms::show("frmBlank", "Live");
}

void frmMovieData::cmdViewAllFormats_Click()
{
    QStringList samples;
    auto take = [&](const QListWidget* list, const QString& folder) {
        for (int i = 0; i < list->count(); ++i) {
            const QString path = folder + "\\" + list->item(i)->text();
            // The last three characters, in capitals, stand for the format. The first file of a
            // kind is kept and later ones are skipped: after "a.mpg", "b.MPG" adds nothing.
            const QString kind = path.right(3).toUpper();
            const bool known = std::any_of(
                samples.begin(), samples.end(), [&](const QString& s) { return s.right(3).toUpper() == kind; });
            if (!known) samples << path;
        }
    };
    for (int i = 0; i <= 9; ++i)
        take(FileForTab[i], Settings.run.CategoryFolders[i + 1]);
    take(FileForTab[10], Settings.run.AdFolder);
    // The filler order window shows the samples in its list List1.
    QWidget* window = Forms::show("frmRandomList", "All Format List");
    auto* list = window->findChild<QListWidget*>("List1");
    if (!list) {
        list = new QListWidget(window);
        list->setObjectName("List1");
        window->layout()->addWidget(list);
    }
    // The list may still hold the samples of an earlier call.
    list->clear();
    list->addItems(samples);
}

void frmMovieData::Command16_Click()
{
    QString info = CadmerLoad->MediaInfo();
    // The path must go while its percent sign is still there. Done after the next replacement, the
    // search text would no longer match and the path would stay in the message.
    info.remove(MoreFFile + "%");
    info.replace("%", " | ");
    // Nothing in the preview has no format to tell: an empty message would say nothing.
    if (info.trimmed().isEmpty()) info = QStringLiteral("Load a File in the Preview to Check its Format");
    SharedHelpers::ShowMessage(info);
}

QTableView* frmMovieData::dayGrid() const { return findChild<QTableView*>("MSHFlexGrid1"); }

void frmMovieData::FlexG_GotFocus()
{
    ::MouseWheel::HookWheel(this, [this](qint32& keys, qint32& rotation, qint32& x, qint32& y) {
        ErrorTrap::ignore("WHEEL", [&] { MouseWheel(keys, rotation, x, y); });
    });
}

void frmMovieData::FlexG_LostFocus() { ::MouseWheel::UnhookWheel(); }

void frmMovieData::MouseWheel(qint32& /*MouseKeys*/, qint32& Rotation, qint32& /*Xpos*/, qint32& /*Ypos*/)
{
    if (SSTab2->currentIndex() == 2) return;
    QTableView* grid = WheelGrid == 1 ? dayGrid() : FlexG;
    if (!grid || !grid->model() || grid->model()->rowCount() == 0) return;
    // A page is as many rows as the grid is high, at least three.
    const int rowHeight = std::max(1, grid->verticalHeader()->defaultSectionSize());
    // With a height of 400 and rows of 30 a page is 13 rows. From top row 20 the wheel then goes
    // to row 33 or to row 7, held within the first and last row.
    const int page = std::max(3, grid->height() / rowHeight);
    const int last = grid->model()->rowCount() - 1;
    // rowAt returns -1 when no row lies at the top edge, which counts as row 0 here.
    const int top = std::max(0, grid->rowAt(0));
    const int target = Rotation <= 0 ? std::min(top + page, last) : std::max(top - page, 0);
    QScrollBar* bar = grid->verticalScrollBar();
    // When scrolling per item the bar counts rows, so the target row is its value. Otherwise it
    // counts pixels, and the target's distance from the top of the view, negative for a row above
    // it, is added to the present value.
    if (grid->verticalScrollMode() == QAbstractItemView::ScrollPerItem)
        bar->setValue(target);
    else
        bar->setValue(bar->value() + grid->rowViewportPosition(target));
}
