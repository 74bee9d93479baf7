/*
 * Lets the operator choose a graphic from the images folder, previews it and enters it in the ad
 * builder's grid. The shared AdRequests object says what is wanted: which box the graphic is for,
 * and whether a new row is added or an existing one edited. It has to be filled before Form_Load,
 * which sets up the list and the buttons from it. Add then appends a row, while OK rewrites one
 * and ends edit mode, as leaving does. The builder is looked up anew each time, because it may
 * have been closed meanwhile.
 */
#include "frmSelectAdPath.h"

#include "AdRequests.h"
#include "TemplateEditorPanel.h"
#include "core/AppGlobals.h"
#include "core/DesktopOpener.h"
#include "core/Forms.h"
#include "frmMakeAds.h"
#include "frmMakeAdsControls.h"
#include "render/AnimatedGif.h"
#include "platform/ErrorTrap.h"
#include "render/FlashMovie.h"
#include "platform/VbValue.h"
#include "platform/WinPath.h"
#include "schedule/FileListBox.h"
#include "schedule/ScheduleWindows.h"
#include "ui/PictureLoader.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QSize PreviewSize(320, 180);

// Takes the last three characters in capitals, so "Logo.swf" gives "SWF". This fits the list's
// patterns, which all have three-letter extensions; an empty name gives an empty kind that matches
// no branch.
QString kindOf(const QString& file) { return file.right(3).toUpper(); }

QImage loadPicture(const QString& path)
{
    qint32 width = -1, height = -1;
    return modGDIPlusResize::LoadPictureResized(path, width, height, 0, false);
}

}

// Builds and connects the controls without looking at the request; Form_Load does that afterwards.
frmSelectAdPath::frmSelectAdPath()
{
    setObjectName(QStringLiteral("frmSelectAdPath"));
    auto* layout = new QGridLayout(this);

    auto* left = new QVBoxLayout;
    auto* folder = new QHBoxLayout;
    Label5 = new QLabel(this);
    Label5->setObjectName(QStringLiteral("Label5"));
    Command5 = new QPushButton(QStringLiteral("Open"), this);
    Command5->setObjectName(QStringLiteral("Command5"));
    folder->addWidget(Label5, 1);
    folder->addWidget(Command5);
    left->addLayout(folder);
    left->addWidget(new QLabel(QStringLiteral("Graphic Files :"), this));
    File1 = new FileListBox(QStringLiteral("File1"), this);
    left->addWidget(File1, 1);
    auto* duration = new QHBoxLayout;
    Text1 = new QLineEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    duration->addWidget(new QLabel(QStringLiteral("Picture Duration : "), this));
    duration->addWidget(Text1);
    duration->addWidget(new QLabel(QStringLiteral("Seconds"), this));
    left->addLayout(duration);

    // The effect list: kept for the ad file's Effect column, never shown.
    Picture2 = new QWidget(this);
    Picture2->setObjectName(QStringLiteral("Picture2"));
    auto* effects = new QVBoxLayout(Picture2);
    effects->addWidget(new QLabel(QStringLiteral("Click to select from 127 Wipes"), Picture2));
    effects->addWidget(new QLabel(QStringLiteral("Effect :"), Picture2));
    List1 = new QListWidget(Picture2);
    List1->setObjectName(QStringLiteral("List1"));
    effects->addWidget(List1);
    effects->addWidget(new QCheckBox(QStringLiteral("Show Preview"), Picture2));
    Picture2->hide();

    auto* buttons = new QHBoxLayout;
    // Takes the member pointer by reference, so one call creates the button, stores it in the
    // member and adds it to the row.
    auto make = [&](QPushButton*& b, const char* name, const char* caption) {
        b = new QPushButton(QString::fromLatin1(caption), this);
        b->setObjectName(QString::fromLatin1(name));
        buttons->addWidget(b);
    };
    make(CmdOK, "CmdOK", "&OK");
    make(CmdAdd, "CmdAdd", "&Add");
    make(cmdcancel, "cmdcancel", "E&xit");
    CmdOK->setDefault(true);
    left->addLayout(buttons);
    layout->addLayout(left, 0, 0);

    // The preview band at the foot of the window.
    auto* band = new QWidget(this);
    // The three previews lie on top of each other in this band, which is why showOnly must be used
    // to switch between them.
    band->setFixedSize(PreviewSize);
    Image1 = new QLabel(band);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->resize(PreviewSize);
    AniGIF1 = new AnimatedGif(band);
    AniGIF1->setObjectName(QStringLiteral("AniGIF1"));
    ShockwaveFlash1 = new FlashMovie(band);
    ShockwaveFlash1->setObjectName(QStringLiteral("ShockwaveFlash1"));
    ShockwaveFlash1->resize(PreviewSize);
    for (QWidget* preview : { static_cast<QWidget*>(Image1), static_cast<QWidget*>(AniGIF1),
             static_cast<QWidget*>(ShockwaveFlash1) })
        preview->hide();
    layout->addWidget(band, 1, 0, 1, 2);

    // The panel is given the Flash preview to work with, so that one has to be created first.
    Picture4 = new TemplateEditorPanel(ShockwaveFlash1, this);
    Picture4->hide();
    layout->addWidget(Picture4, 0, 1);

    ScheduleWindows::dress(this, QStringLiteral("Select Graphic File"),
        ScheduleWindows::NoCloseBox | ScheduleWindows::OnTop, cmdcancel, QStringLiteral("\\ad-SelAdPath"));
    setAttribute(Qt::WA_DeleteOnClose); // each opening starts afresh

    // Each handler adds its own ending to this text, so a reported error tells which action
    // failed.
    const QString trap = QStringLiteral("Error in Select Graphic File ");
    ErrorTrap::connect(File1, &QListWidget::itemClicked, this, trap + "F1C", [this] { File1_Click(); });
    ErrorTrap::connect(Command5, &QPushButton::clicked, this, trap + "OPN", [this] { Command5_Click(); });
    ErrorTrap::connect(CmdAdd, &QPushButton::clicked, this, trap + "ADD", [this] { cmdAdd_Click(); });
    ErrorTrap::connect(CmdOK, &QPushButton::clicked, this, trap + "OK", [this] { cmdOK_Click(); });
    ErrorTrap::connect(cmdcancel, &QPushButton::clicked, this, trap + "EXT", [this] { cmdCancel_Click(); });
    // Commands the preview movie sends are not for this window.
}

// The builder that asked; nullptr once it was closed, and no new one is loaded.
frmMakeAds* frmSelectAdPath::builder() const { return Forms::find<frmMakeAds>(frmMakeAds::WindowName); }

QString frmSelectAdPath::imagePath(const QString& file) const
{
    return App.DataFolder + QStringLiteral("\\images\\") + file;
}

// Prepares the window for the request: the file patterns, the effect list, and the button that
// fits adding or editing. When editing, the row's present values are filled in as well.
void frmSelectAdPath::Form_Load()
{
    AdRequests& request = AdRequests::get();
    Label5->setText(App.DataFolder + QStringLiteral("\\Images"));
    // Flash files are offered for the first box alone; the other boxes list pictures and GIFs.
    File1->setPattern(request.PickerBoxIndex == 0 ? QStringLiteral("*.swf;*.bmp;*.jpg;*.gif")
                                                  : QStringLiteral("*.bmp;*.jpg;*.gif"));
    ErrorTrap::ignore(QStringLiteral("SelAdPath"),
        [this] { File1->setFolder(App.DataFolder + QStringLiteral("\\images")); });
    for (int effect = 1; effect <= 127; ++effect)
        List1->addItem(QString::number(effect));

    // -1 stands for editing, which shows OK; otherwise Add is shown. Add stays disabled until
    // File1_Click has a file, so no row is added without a choice.
    const bool edit = request.PickerEditMode == -1;
    CmdOK->setVisible(edit);
    CmdAdd->setVisible(!edit);
    CmdAdd->setEnabled(false);
    if (edit) {
        // The row's file stays selected (the last one when it is gone).
        for (int i = 0; i < File1->count(); ++i) {
            File1->setCurrentRow(i);
            if (File1->item(i)->text() == request.PickerEditFile) break;
        }
        const QString file = File1->fileName();
        // A Flash movie starts playing at once; for the other kinds no preview is loaded until the
        // operator clicks.
        if (kindOf(file) == u"SWF") {
            showOnly(ShockwaveFlash1);
            ShockwaveFlash1->setMovie(WinPath::toLocal(imagePath(file)));
            ShockwaveFlash1->Play();
        }
        Text1->setText(QString::number(request.PickerEditSeconds));
        for (int i = 0; i < List1->count(); ++i) {
            List1->setCurrentRow(i);
            // Row i holds effect i + 1, so effect 5 stops the loop at row 4.
            if (Vb::Val(List1->item(i)->text()) == request.PickerEditEffect) break;
        }
    }
    // File1_Click returns early while this is -1, so it is cleared last, once the window is
    // filled.
    request.PickerLoading = 0;
}

void frmSelectAdPath::showOnly(QWidget* preview)
{
    for (QWidget* each : { static_cast<QWidget*>(Image1), static_cast<QWidget*>(AniGIF1),
             static_cast<QWidget*>(ShockwaveFlash1) })
        each->setVisible(each == preview);
}

// Previews the clicked file by its extension. Flash files go through the template panel, which
// gets the bare file name, while the GIF and picture loaders get the full path.
void frmSelectAdPath::File1_Click()
{
    if (AdRequests::get().PickerLoading == -1) return;
    CmdAdd->setEnabled(true);
    const QString file = File1->fileName();
    const QString kind = kindOf(file);
    if (kind == u"GIF") {
        showOnly(AniGIF1);
        AniGIF1->LoadFile(WinPath::toLocal(imagePath(file)));
        AniGIF1->Play();
    } else if (kind == u"BMP" || kind == u"JPG") {
        Picture4->hide();
        showOnly(Image1);
        // Scaled to fit inside the band with its proportions kept: an 800 by 75 picture is shown
        // at 320 by 30.
        Image1->setPixmap(QPixmap::fromImage(
            loadPicture(imagePath(file)).scaled(PreviewSize, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    } else if (kind == u"SWF") {
        showOnly(ShockwaveFlash1);
        Picture4->OpenMovie(file);
    }
}

void frmSelectAdPath::Command5_Click()
{
    DesktopOpener::open(WinPath::toLocal(App.DataFolder + QStringLiteral("\\Images")));
}

// Returns the text for the duration column: "" and "0.5" give "2", "12" stays "12", and "40000"
// gives "32767". The limit is tested on the rounded number, so 32767.5, which rounds to 32768, is
// cut as well.
QString frmSelectAdPath::seconds() const
{
    // Empty, no number or below 1: two seconds. The ad file keeps seconds in
    // 16 bits; more would leave an ad that can be neither saved nor edited.
    const double typed = Vb::Val(Text1->text());
    if (typed < 1) return QStringLiteral("2");
    return Vb::roundHalfEven(typed) > 32767 ? QStringLiteral("32767") : Text1->text();
}

// Appends the chosen graphic to the builder's grid and shows it in its box. The corrected duration
// is written back to Text1 first, because the new row takes its text from there.
void frmSelectAdPath::cmdAdd_Click()
{
    AdRequests& request = AdRequests::get();
    Text1->setText(seconds());
    // The effect list is never shown, so nothing is selected there: effect 1.
    const QListWidgetItem* chosen = List1->currentItem();
    QString effect = chosen && chosen->isSelected() ? chosen->text() : QString();
    // Val gives 0 for the empty text as well, so no selection ends up as effect 1.
    if (Vb::Val(effect) == 0) effect = QStringLiteral("1");
    const QString file = File1->fileName();
    const int box = request.PickerBoxIndex;
    frmMakeAds* ads = builder();
    // Without a builder there is no grid to write to, so the window just closes.
    if (!ads) {
        close();
        return;
    }
    AdGraphicsGrid* grid = ads->MSFlexGrid1;
    // The cells are joined by tabs in column order: row number, box, file, effect, seconds. Rows()
    // is read before the row is added, so a grid with one row gives the new row number 1.
    grid->AddItem(
        QStringList { QString::number(grid->Rows()), QString::number(box), file, effect, Text1->text() }.join(
            u'\t'));
    // The builder's preview controls are used for boxes 0 to 2; the row is added whatever the box.
    // Loading errors are ignored here because the row already stands in the grid.
    if (box >= 0 && box < 3) {
        const QString kind = kindOf(file);
        if (kind == u"GIF") {
            ErrorTrap::ignore(QStringLiteral("SelAdPath GIF"), [&] {
                ads->AniGIF1[box]->LoadFile(WinPath::toLocal(imagePath(file)));
                ads->AniGIF1[box]->Play();
            });
        } else if (kind == u"JPG" || kind == u"BMP") {
            ErrorTrap::ignore(QStringLiteral("SelAdPath PIC"), [&] {
                ads->xpic4[box]->setPixmap(QPixmap::fromImage(loadPicture(imagePath(file))));
                ads->xpic4[box]->show();
            });
        }
    }
    ads->cmdPreview_Click();
    close();
}

// Writes the choice over an existing row instead of adding one. Edit mode is set back to 0 on both
// ways out, so the next opening does not take itself for an edit.
void frmSelectAdPath::cmdOK_Click()
{
    AdRequests& request = AdRequests::get();
    Text1->setText(seconds());
    const QString file = File1->fileName();
    const QString kind = kindOf(file);
    // Flash movies and GIFs are entered with 0 seconds; just still pictures use the typed
    // duration.
    const QString secs = kind == u"SWF" || kind == u"GIF" ? QStringLiteral("0") : Text1->text();
    frmMakeAds* ads = builder();
    if (!ads) {
        request.PickerEditMode = 0;
        close();
        return;
    }
    AdGraphicsGrid* grid = ads->MSFlexGrid1;
    // The grid's current row is taken when it is above 0. Otherwise the row follows from the box:
    // box 0 gives row 1, box 2 gives row 3.
    const int row = grid->Row() > 0 ? grid->Row() : request.PickerBoxIndex + 1;
    grid->setTextMatrix(row, AdGraphicsGrid::File, file);
    grid->setTextMatrix(row, AdGraphicsGrid::Effect, QStringLiteral("0"));
    grid->setTextMatrix(row, AdGraphicsGrid::Duration, secs);
    request.PickerEditMode = 0;
    if (kind == u"SWF") {
        // An ad with a Flash graphic holds no other graphic.
        grid->setRows(2);
        // Points the preview at the folder instead of a movie file, and lets waiting events run
        // before the builder starts its own preview.
        ShockwaveFlash1->setMovie(WinPath::toLocal(App.DataFolder + QStringLiteral("\\images")));
        QCoreApplication::processEvents();
    }
    ads->cmdPreview_Click();
    close();
}

// Leaves without entering anything. When adding, the box's tick in the builder is taken off, as no
// graphic came of it; the test for 0 to 2 keeps the index within the tick boxes. When editing, the
// row keeps its graphic and just the mode is ended.
void frmSelectAdPath::cmdCancel_Click()
{
    AdRequests& request = AdRequests::get();
    if (request.PickerEditMode == 0) {
        const int box = request.PickerBoxIndex;
        if (frmMakeAds* ads = builder(); ads && box >= 0 && box < 3) ads->Check1[box]->setChecked(false);
    } else {
        request.PickerEditMode = 0;
    }
    close();
}
