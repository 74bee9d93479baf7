// Small tools around the material: the music player of the MP3 folder, the
// library preview's play and stop with optional sound, and the instruction
// file of a grid entry.
#include "InstructionFiles.h"
#include "PlaylistGrid.h"
#include "SessionState.h"
#include "core/AppGlobals.h"
#include "core/Forms.h"
#include "core/Settings.h"
#include "frmMovieData.h"
#include "media/AudioPreview.h"
#include "media/Cadmer.h"
#include "platform/ErrorTrap.h"
#include "platform/VbValue.h"
#include "platform/WinPath.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

using namespace PlaylistGrid;

// One set of options for the whole class, handed to the music player when fileMP3_Click creates
// it.
AudioPreview::Options frmMovieData::AudioPreviewOptions;

namespace {
const QString MusicFolder = QStringLiteral("\\MP3");
}

// PictureMP3, Picture7, cmdPlayViewLoadedFile and mnuInstruction must exist before this runs, as
// it builds into them or connects to them.
void frmMovieData::buildPreviews()
{
    auto* music = new QVBoxLayout(PictureMP3);
    fileMP3 = new QListWidget(PictureMP3);
    fileMP3->setObjectName("fileMP3");
    fileMP3->setMaximumHeight(96);
    // The panel has no heading of its own: the tips say what it plays.
    fileMP3->setToolTip("Music of the MP3 folder, to play during a live session");
    music->addWidget(fileMP3);
    auto* buttons = new QHBoxLayout;
    music->addLayout(buttons);
    Command40 = new QPushButton("Play", PictureMP3);
    Command40->setObjectName("Command40");
    Command23 = new QPushButton("Stop", PictureMP3);
    Command23->setObjectName("Command23");
    Command40->setToolTip("Play the music picked above");
    Command23->setToolTip("Stop the music");
    buttons->addWidget(Command40);
    buttons->addWidget(Command23);

    Command4 = new QPushButton("Stop", Picture7);
    Command4->setObjectName("Command4");
    // Nothing plays yet. From here on Play and Stop swap their enabled states, so one of the two
    // is open at a time.
    Command4->setEnabled(false);
    chkPlayWithVolume = new QCheckBox("Sound", Picture7);
    chkPlayWithVolume->setObjectName("chkPlayWithVolume");

    const QString message = QStringLiteral("Error in the Previews PRVW");
    ErrorTrap::connect(fileMP3, &QListWidget::itemClicked, this, message, [this] { fileMP3_Click(); });
    ErrorTrap::connect(Command40, &QPushButton::clicked, this, message, [this] { Command40_Click(); });
    ErrorTrap::connect(Command23, &QPushButton::clicked, this, message, [this] { Command23_Click(); });
    ErrorTrap::connect(cmdPlayViewLoadedFile, &QPushButton::clicked, this, message,
        [this] { cmdPlayViewLoadedFile_Click(); });
    ErrorTrap::connect(Command4, &QPushButton::clicked, this, message, [this] { Command4_Click(); });
    ErrorTrap::connect(chkPlayWithVolume, &QCheckBox::toggled, this, message, [this] { SoundCheck(); });
    ErrorTrap::connect(mnuInstruction, &QAction::triggered, this, message, [this] { SetVideoInstru(); });
}

void frmMovieData::fillMusicList()
{
    // Cleared outside the trapped step, so names from an earlier filling are gone even when the
    // listing fails.
    fileMP3->clear();
    ErrorTrap::ignore(QStringLiteral("MP3LIST"), [this] {
        const QDir folder(WinPath::toLocal(App.DataFolder + MusicFolder));
        // The entries are bare file names, sorted without regard to case; fileMP3_Click puts the
        // folder in front again. A folder that does not exist gives an empty list.
        fileMP3->addItems(folder.entryList(QDir::Files, QDir::Name | QDir::IgnoreCase));
    });
}

void frmMovieData::fileMP3_Click()
{
    QListWidgetItem* item = fileMP3->currentItem();
    if (!item) return;
    // The player is made at the first pick and reused for later ones, so until then Play and Stop
    // must cope with a null pointer.
    if (!ActiveMovieMP3) {
        ActiveMovieMP3 = new AudioPreview(PictureMP3, AudioPreviewOptions);
        ActiveMovieMP3->setObjectName("ActiveMovieMP3");
    }
    ActiveMovieMP3->hide();
    // A pick only loads the file; Command40_Click starts it.
    ActiveMovieMP3->setFileName(WinPath::toLocal(App.DataFolder + MusicFolder + "\\" + item->text()));
}

void frmMovieData::Command40_Click()
{
    if (!ActiveMovieMP3 || ActiveMovieMP3->FileName().isEmpty()) return;
    // Play starts from the beginning each time, also after a Stop halfway through.
    ActiveMovieMP3->setCurrentPosition(0);
    ActiveMovieMP3->Run();
}

void frmMovieData::Command23_Click()
{
    if (ActiveMovieMP3 && ActiveMovieMP3->CurrentState() == AudioPreview::Running) ActiveMovieMP3->Stop();
}

void frmMovieData::cmdPlayViewLoadedFile_Click()
{
    CadmerLoad->Open(MoreFFile, 0, 0, 0);
    // The volume is set between opening and playing, so the clip starts at the level the Sound box
    // asks for.
    SoundCheck();
    CadmerLoad->Play();
    Command4->setEnabled(true);
    cmdPlayViewLoadedFile->setEnabled(false);
}

void frmMovieData::Command4_Click()
{
    CadmerLoad->Stop();
    Command4->setEnabled(false);
    cmdPlayViewLoadedFile->setEnabled(true);
}

// Runs on each toggle of the box and before each preview, so a change takes effect during play
// too. There are just two levels, 100 and 0.
void frmMovieData::SoundCheck()
{
    ErrorTrap::ignore(QStringLiteral("SOUNDCHECK"),
        [this] { CadmerLoad->setVolume(chkPlayWithVolume->isChecked() ? 100 : 0); });
}

void frmMovieData::SetVideoInstru()
{
    // Rows() counts the heading row, so less than 2 means no entries. The two labels are compared
    // as numbers, and equal values pass.
    if (Rows() < 2 || Vb::Val(LabelFrom->text()) > Vb::Val(LabelTo->text())) return;
    const int row = currentRow();
    if (row < 1) return;
    // Halves round to the even number: a cell of "2.5" gives category 2, and "3.5" gives 4.
    const int cat = int(Vb::roundHalfEven(Vb::Val(cell(row, CAT))));
    const QString path = InstructionFiles::pathFor(cat, cell(row, File), ExtraFolderPaths);
    if (path.isEmpty()) return;
    // Grid rows count from 1 below the heading and model rows from 0, so grid row 3 is model row
    // 2.
    FlexG->setCurrentIndex(FlexGModel->index(row - 1, Inst));
    // File and row must both be set before the window is shown below. The row is kept in the
    // grid's count, heading included, not the model's.
    Session.InstructionFile = path;
    Session.InstructionRow = row;
    // Loaded anew, the window reads this request.
    Forms::unload("frmVideoInstructions");
    Forms::show("frmVideoInstructions", "Video Instructions");
}
