// The load: every control filled from the settings fields, in order, with a
// step mark in d.ini at each stage.
#include "OutputOnAir.h"
#include "PrefControls.h"
#include "PrefFields.h"
#include "RoomSettingsPage.h"
#include "RunAtStartup.h"
#include "core/AppGlobals.h"
#include "core/Settings.h"
#include "frmPref.h"
#include "platform/ErrorTrap.h"
#include "platform/Log.h"
#include "platform/ProfileFile.h"
#include "platform/RuntimeError.h"
#include "platform/SharedHelpers.h"
#include "platform/VbValue.h"
#include "platform/WinPath.h"
#include "ui/ControlColor.h"
#include "ui/SharedFields.h"
#include "ui/WindowIcon.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTabWidget>

namespace {

// The files of a folder matching a ";"-separated pattern, by name; a folder
// that is missing or cannot be reached lists nothing.
QStringList listFolder(const QString& folder, const QString& pattern)
{
    QStringList names;
    try {
        const QDir dir(WinPath::toLocal(folder));
        // The pattern is split into separate name filters, so "*.sc;*.scb" becomes two. The sort
        // ignores case, and Form_Load relies on this order when it takes the first banner as a
        // default.
        if (dir.exists())
            names = dir.entryList(pattern.split(u';'), QDir::Files, QDir::Name | QDir::IgnoreCase);
    } catch (const RuntimeError& e) {
        // The error ends here with a log line, so an unreachable folder gives an empty list and
        // the load step that asked for it carries on.
        qCInfo(logPrefs) << "cannot list" << folder << e.number();
    }
    return names;
}

void fillList(QListWidget* list, const QStringList& names)
{
    // Clearing first makes a repeated load replace the entries instead of adding to them.
    list->clear();
    list->addItems(names);
}

// A file the load looks for: a missing one is told, an empty name is no file.
bool missingFile(const QString& path) { return !path.isEmpty() && !WinPath::fileExists(path); }

// Str puts a space in front of a non-negative number, where the sign would go; trimming turns "
// 25" into "25".
QString numberText(double value) { return Vb::Str(value).trimmed(); }

}

// Each call overwrites the same key, so d.ini holds just the last stage reached. If the font step
// fails before its first mark, the file still reads 7.
void frmPref::WriteLoadStep(const QString& step)
{
    ProfileFile::writeString(WinPath::programFolder() + QStringLiteral("\\d.ini"), QStringLiteral("Part"),
        QStringLiteral("Key"), step);
}

void frmPref::fillRow(const PrefFields::Row& row)
{
    // Controls are looked up by object name at any depth in the dialog. A row whose control is not
    // found is skipped without an error.
    QWidget* control = findChild<QWidget*>(QString::fromLatin1(row.control));
    if (!control) return;
    switch (row.load) {
    // Any value other than 1 leaves the control as it was; it is not unticked here, so the tick
    // depends on the state the control already has.
    case PrefFields::Load::Tick1:
        if (numberOf(row.field) == 1) PrefControls::setState(control, 1);
        break;
    case PrefFields::Load::TickAsIs:
        PrefControls::setState(control, numberOf(row.field));
        break;
    case PrefFields::Load::NumberBox:
        PrefControls::setText(control, numberText(numberOf(row.field)));
        break;
    case PrefFields::Load::Text:
        // The field must hold a QString pointer. Any other kind makes std::get throw, which
        // runLoadStep reports as an internal error and which ends the load.
        PrefControls::setText(control, *std::get<QString*>(row.field));
        break;
    // Naming such a row in fillRows has no effect; its control has to be set by code of its own.
    case PrefFields::Load::Custom:
        break;
    }
}

// Rows are filled in the order given. A name that has no row in PrefFields is passed over
// silently, so a misspelt name shows up only as an unfilled control.
void frmPref::fillRows(std::initializer_list<const char*> controls)
{
    for (const char* name : controls)
        if (const PrefFields::Row* row = PrefFields::row(QString::fromLatin1(name))) fillRow(*row);
}

// The index is the button's id in the group. Callers may pass -1 for "no match", since no button
// carries that id, and this clears the selection.
void frmPref::selectOption(QButtonGroup* group, int index)
{
    if (QAbstractButton* option = group->button(index)) {
        option->setChecked(true);
        return;
    }
    // No option stands for the value: none is selected.
    group->setExclusive(false);
    // An exclusive group refuses to uncheck its checked button, so exclusivity is lifted for this
    // loop and restored straight after.
    for (QAbstractButton* option : group->buttons())
        option->setChecked(false);
    group->setExclusive(true);
}

// This must run after the edition steps: the video edition hides options 0 and 1, and the option
// in use has to be shown again. A width of 1024 in a non-HD edition, for instance, brings back
// option 1.
void frmPref::selectResolution()
{
    const bool hd = App.EditionHD == 1 || App.EditionNewsPro == 1;
    // The position in this array is the option's index, so its order must match OptionRes and the
    // captions in applyHdEditions. With HD, 1920 gives index 1, while 1024 matches nothing and
    // leaves no option selected.
    const qint16 widths[] = { qint16(hd ? 1280 : 800), qint16(hd ? 1920 : 1024), 720 };
    const auto found = std::find(std::begin(widths), std::end(widths), App.Resolution);
    const int index = found == std::end(widths) ? -1 : int(found - std::begin(widths));
    // The output's own size is always there to see ticked, the PAL size too.
    if (index >= 0) {
        OptionRes[size_t(index)]->setEnabled(true);
        OptionRes[size_t(index)]->show();
    }
    selectOption(m_resolution, index);
}

void frmPref::applyHdEditions()
{
    if (App.EditionHD != 1 && App.EditionNewsPro != 1) return;
    // These follow the HD widths in selectResolution: 1280 is 720p, 1920 is 1080p and 720 is 576p.
    const QString captions[] = { QStringLiteral("720p"), QStringLiteral("1080p"), QStringLiteral("576p") };
    for (int i = 0; i < 3; ++i)
        OptionRes[i]->setText(captions[i]);
    Picture6->show();
    OptionDisplay[3]->setText(QStringLiteral("Decklink"));
    OptionDisplay[3]->setMinimumWidth(90);
    // The first load step hides this option, so this has to come later to bring it back.
    OptionDisplay[3]->show();
    Command18->hide();
    Frame7->hide();
    Frame13->show();
    chkRenderSoundCard->hide();
}

// Runs after applyHdEditions, so where both apply the video edition has the last word: Picture6,
// shown there, is hidden again here.
void frmPref::applyGameAndVideoEditions()
{
    if (App.EditionGame == 1) {
        // Hiding a tab keeps the indexes of the others, so later code can go on using fixed tab
        // numbers.
        for (int tab : { 2, 3, 4 })
            SSTab1->setTabVisible(tab, false);
        for (QWidget* w :
            std::initializer_list<QWidget*> { OptionDSL, Check640480, Picture7, Picture8, chkTBScrolls })
            w->hide();
    }
    if (App.EditionVideo == 1) {
        Frame13->show();
        // The marks 6.1 to 6.3 narrow down a stop between stages 6 and 7; other editions go
        // straight from 6 to 7.
        WriteLoadStep(QStringLiteral("6.1"));
        Frame7->hide();
        Frame8->hide();
        OptionRes[0]->hide();
        OptionRes[1]->hide();
        Picture6->hide();
        WriteLoadStep(QStringLiteral("6.2"));
        Picture7->hide();
        WriteLoadStep(QStringLiteral("6.3"));
    }
}

// Called by runLoadStep for errors that end the load. The user sees just the number, while the
// text goes to the log. Controls filled before the stop keep their values.
void frmPref::failLoad(int number, const QString& text)
{
    qCWarning(logPrefs) << "settings dialog load stopped" << number << text;
    SharedHelpers::ShowMessage(QStringLiteral("Error when Loading the Settings PREF") + Vb::Str(number));
    // What the controls show is not the settings: Save would write it over them.
    m_loadFailed = true;
    cmdOK->setEnabled(false);
}

void frmPref::Form_Load()
{
    m_loadFailed = false;
    auto mark = [this](const char* step) { WriteLoadStep(QString::fromLatin1(step)); };
    // Building the array runs nothing; the loops at the end call the steps in this order. A throw
    // abandons the rest of its own step, and runLoadStep decides whether the next one runs.
    const std::function<void()> steps[] = {
        [&] {
            mark("1");
            OptionDisplay[2]->hide();
            OptionDisplay[3]->hide();
            setWindowIcon(IconMain::icon(QStringLiteral("AAA")));
            mark("2");
        },
        [&] {
            if (App.EditionHD == 1) {
                OptionRes[2]->setEnabled(true);
                OptionRes[2]->show();
            }
            mark("3");
        },
        [&] {
            // Cleared before the first row is filled and set again in the last step, so in between
            // it tells that the controls are still being filled.
            LoadDone = false;
            picMsg->move(148, 104);
            picMsg->raise();
            // These panels are moved past the right edge rather than hidden: in a dialog 600 wide
            // they start at 610, at their old height.
            for (QFrame* hidden : { Picture12, Picture10, Picture1 })
                hidden->move(width() + 10, hidden->y());
            fillRows({ "Check640480" });
            mark("4");
        },
        [&] {
            applyHdEditions();
            mark("5");
        },
        [&] {
            cmdStart->setVisible(OutputOnAir::onAir());
            if (App.EditionInfo == 1) SSTab1->setTabVisible(4, false);
            Picture2->move(40, 345);
            Picture2->hide();
            mark("6");
        },
        [&] { applyGameAndVideoEditions(); },
        [&] {
            Label19->setText(numberText(App.VideoFrameWidth));
            Label20->setText(numberText(App.VideoFrameHeight));
            SSTab1->setCurrentIndex(0);
            pageRooms->load();
            mark("7");
        },
        [&] {
            // The fonts go in before the cmbNowfont row is filled, because clearing the box
            // afterwards would drop the chosen font.
            cmbNowfont->clear();
            cmbNowfont->addItems(FontNames.mid(0, int(FontCount)));
            mark("8");
            fillRows({ "cmbNowfont" });
            setWindowTitle(App.EditionDisplayName + QStringLiteral(" - Settings"));
            picVideo->raise();
            Check5->show();
            setWindowIcon(IconMain::icon(QStringLiteral("AAA")));
            mark("9");
        },
        [&] {
            lbldecklinkVol->setText(numberText(Settings.playout.DecklinkVol));
            Slider1->setValue(Settings.playout.DecklinkVol);
            // Filters match the whole name, so in native resolution mode "*.sc" leaves the .scb
            // files out.
            const QString scrollPattern
                = App.NativeResolutionMode == 1 ? QStringLiteral("*.sc") : QStringLiteral("*.sc;*.scb");
            fillList(File1, listFolder(App.DataFolder + QStringLiteral("\\scripts"), scrollPattern));
            fillList(fileVbanners,
                listFolder(
                    App.DataFolder + QStringLiteral("\\verticalads"), QStringLiteral("*.bmp;*.jpg;*.swf")));
            // Both buttons depend on the list just filled, so an empty or missing folder disables
            // them.
            Command6->setEnabled(fileVbanners->count() > 0);
            Command10->setEnabled(fileVbanners->count() > 0);
            mark("10");
        },
        [&] {
            selectResolution();
            mark("11");
        },
        [&] {
            // Display numbers are stored from 1 and button ids start at 0: unit 1 selects id 0,
            // and a stored 0 becomes -1, which selects none. The audio number is used as it
            // stands.
            selectOption(m_display, Settings.playout.DisplayUnitNumber - 1);
            selectOption(m_audio, Settings.playout.AudioUnitNo);
            showCounter();
            fillRows({ "txtPollServiceId" });
            mark("12");
        },
        [&] {
            fillRows({ "Check19", "chkLoopPL", "chkVideoChroma", "chkPlintor", "Check1", "Check2",
                "chkScrollTextBox", "chkRunTickerWithAnimation", "chkMakeGraphicsTransparent",
                "chkContMovName", "chkFillerNames", "Check9", "Check3", "chkAspectRatio",
                "chkRenderSoundCard", "Label9", "lblSkinName" });
            lblSkinName->setToolTip(Settings.nowNext.BarSkin);
        },
    };
    // From the skin checks on, a bad skin path is told and the load goes on.
    const std::function<void()> trappedSteps[] = {
        [&] {
            if (missingFile(Settings.nowNext.BarSkin))
                SharedHelpers::ShowMessage(
                    QStringLiteral("You Are Watching SWF/PNG File is missing... select some other PNG"));
        },
        [&] { mark("13"); },
        [&] {
            // If the check of BarSkin hit a bad path, runLoadStep has already emptied this name
            // too, so nothing more is told here.
            if (missingFile(Settings.nowNext.NowBGSkin))
                SharedHelpers::ShowMessage(
                    QStringLiteral("Now PNG Files are missing... select some other PNG"));
        },
        [&] {
            fillRows({ "lblPNGBG", "lblBackInPNG" });
            // This default changes the settings themselves, not just the label: an empty name
            // becomes the first banner in the list.
            if (Settings.scroll.BannerAdFileName.isEmpty() && fileVbanners->count() > 0)
                Settings.scroll.BannerAdFileName = fileVbanners->item(0)->text();
            lblAdFileName->setText(Settings.scroll.BannerAdFileName);
            fillRows({ "txtVTop", "txtVLeft", "txtVWidth", "txtVHeight", "txtAdTop", "txtAdLeft",
                "txtAdWidth", "txtAdHeight", "txtCompressInterval", "txtCompressDurn", "chkVertFillers",
                "txtPollQn", "txtEmSize", "txtPollN", "txtPollY", "chkPoll" });
            mark("14");
        },
        [&] {
            // Called directly, so it runs even when Command6 is disabled and the banner list is
            // empty. The banner name and the boxes for it are filled by the step before.
            Command6_Click();
            mark("15");
        },
        [&] {
            fillRows({ "txtScrollTop", "txtBannerSWFWidth", "txtBannerSWFHeight" });
            txtVideoBarGap->setText(numberText(Settings.nowNext.VinfoGap));
            if (Settings.nowNext.VinfoGap > 0) Check10->setCheckState(Qt::Checked);
            fillRows({ "txtBackInCountDown", "txtNowTextSize", "chkNowItalics", "txtNNMarginTop",
                "txtNNMarginLeft", "txtNowIn", "txtNowOut", "txtNextIn", "txtNextOut", "txtBackInMarginTop",
                "txtBackInMarginLeft", "txtBackinIn", "txtBackinOut", "txtOnlyNowLeft", "txtOnlyNowTop" });
            if (App.EditionLive == 1) {
                SSTab1->setTabVisible(2, false);
                SSTab1->setTabVisible(4, false);
            }
            fillRows({ "Check4", "Check6", "chkTBScrolls" });
            mark("16");
        },
        [&] {
            // In the live edition any non-zero value counts as 2, so a stored 1 becomes 2 and 0
            // stays 0. Elsewhere the value is kept, and anything but 1 or 2 ticks nothing.
            const quint8 directStart = App.EditionLive == 1 && Settings.playout.DIRECTSTART != 0
                ? 2
                : Settings.playout.DIRECTSTART;
            if (directStart == 1 || directStart == 2) {
                Check7->setCheckState(Qt::Checked);
                (directStart == 2 ? OptionDSL : OptionDSV)->setChecked(true);
            }
            // The choice is fixed in this edition: OptionDSL is selected even when direct start is
            // off, and both options are hidden.
            if (App.EditionLive == 1) {
                OptionDSL->setChecked(true);
                OptionDSV->hide();
                OptionDSL->hide();
            }
            mark("17");
        },
        [&] {
            // Label4 has to be filled first, as the swatch colour is read back from its text.
            fillRows({ "Check5", "TextDrive", "Label4" });
            // A colour the swatch cannot show leaves it as it is.
            const double colour = Vb::Val(Label4->text());
            // The range check also keeps the conversion to a 32-bit integer within bounds.
            if (colour >= 0 && colour <= 0xFFFFFF) ControlColor::setBackColor(picFLCCOLOR, qint32(colour));
            // The code itself is not put in the box; the placeholder just tells whether one is
            // set, with "0" counting as none. An empty box after loading therefore does not mean
            // there is no code.
            const QString& code = Settings.playout.SecretPhoneCode;
            txtPhoneCode->clear();
            txtPhoneCode->setPlaceholderText(
                code.isEmpty() || code == u"0" ? QStringLiteral("(none)") : QStringLiteral("(set)"));
            fillRows({ "txtSHUTTime", "txtSwTime", "txtHz", "txtFLCOffset" });
            // Setting the tick can set off chkRun's own handler. The flag is up during the call to
            // mark the change as coming from the load, not from the user.
            SuppressRunClick = true;
            chkRun->setChecked(RunAtStartup::IsRunAtStartup(RunAtStartup::programName()));
            SuppressRunClick = false;
            mark("18");
        },
        [&] {
            if (App.EditionStream == 1) {
                Frame7->setTitle(QStringLiteral("Audio Channel (Pro Only)"));
                Frame8->setTitle(QStringLiteral("Display Output No (Pro Only)"));
            }
            mark("19");
            LoadDone = true;
            mark("20");
        },
    };

    // The first step that returns false ends the whole load, so the trapped steps do not start
    // after a failure here.
    for (const auto& step : steps)
        if (!runLoadStep(step, false)) return;
    for (const auto& step : trappedSteps)
        if (!runLoadStep(step, true)) return;
}

// Returns true when the load may go on. With skinPathsTold set, a BadFileName error is told and
// survived; every other error, and any error without it, goes to failLoad.
bool frmPref::runLoadStep(const std::function<void()>& step, bool skinPathsTold)
{
    try {
        step();
        return true;
    } catch (const RuntimeError& e) {
        if (!skinPathsTold || e.number() != Err::BadFileName) {
            failLoad(e.number(), e.text());
            return false;
        }
    } catch (const std::exception& e) {
        failLoad(ErrorTrap::InternalError, QString::fromLocal8Bit(e.what()));
        return false;
    }
    // Reached just for a bad file name in a trapped step. Both skin paths are emptied, whichever
    // was bad, along with their labels, so that later steps do not trip over them again.
    SharedHelpers::ShowMessage(QStringLiteral("PNG File for Background not found"));
    Settings.nowNext.BarSkin.clear();
    Settings.nowNext.NowBGSkin.clear();
    lblSkinName->clear();
    lblPNGBG->clear();
    return true;
}
