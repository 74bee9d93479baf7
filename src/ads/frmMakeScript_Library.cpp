// The ad library: the designed ads in the left column, opened in the ad
// builder, made new from the default layout, copied and deleted.
#include "AdLayoutString.h"
#include "AdRequests.h"
#include "StripAdFile.h"
#include "core/AppGlobals.h"
#include "core/Forms.h"
#include "core/Settings.h"
#include "core/SettingsFile.h"
#include "frmMakeAds.h"
#include "frmMakeAdsControls.h"
#include "frmMakeScript.h"
#include "render/AnimatedGif.h"
#include "platform/ErrorTrap.h"
#include "render/FlashMovie.h"
#include "platform/ProfileFile.h"
#include "render/RichText.h"
#include "render/RichTextBox.h"
#include "platform/SafeFileName.h"
#include "platform/SharedHelpers.h"
#include "platform/TextFile.h"
#include "platform/TextHelpers.h"
#include "platform/VbValue.h"
#include "platform/WinPath.h"
#include "schedule/FileListBox.h"
#include "ui/ControlColor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTextCursor>
#include <array>
#include <utility>

namespace {

// Background value in an ad's layout record that makes GetVarsFromTad tick Check2.
constexpr qint32 transparentColour = 1048592;
const QString alreadyExists
    = QStringLiteral("Ad file by that name already exists... please try again with a different Ad filename");

// Ends in a backslash, so callers append a file name directly.
QString adsFolder() { return App.DataFolder + QStringLiteral("\\ads\\"); }

// The file of the ads folder whose name is `name` without regard to case
// (".mt", ".MT", ".mt.UTF", ...), as a Windows path; empty when there is none.
QString inAds(const QString& name)
{
    // Compares names in code so that the answer does not depend on how the file system treats
    // case. The result carries the spelling found on disk: asking for "summer.mt" can return a
    // path ending in "Summer.MT".
    const QDir dir(WinPath::toLocal(adsFolder()));
    for (const QString& file : dir.entryList(QDir::Files))
        if (file.compare(name, Qt::CaseInsensitive) == 0) return adsFolder() + file;
    return {};
}

// Tells designed ads from movies; only designed ads have .mt and .mt.UTF companions to copy or
// delete.
bool isAdFile(const QString& name)
{
    return name.right(3).compare(QLatin1String(".ad"), Qt::CaseInsensitive) == 0;
}

// Open and New fill a builder that holds nothing of the ad before.
frmMakeAds* freshBuilder()
{
    // Unloading discards the old builder, so a pointer taken earlier must not be used afterwards;
    // anything still needed from it has to be copied out first.
    Forms::unload(QLatin1String(frmMakeAds::WindowName));
    return Forms::load<frmMakeAds>(QLatin1String(frmMakeAds::WindowName));
}
frmMakeAds* openBuilder() { return Forms::load<frmMakeAds>(QLatin1String(frmMakeAds::WindowName)); }

// What the new-ad window readies in the builder before it hands the name
// over: the text's kind, font and colours and the name fields. A new ad
// keeps these and nothing else of the ad the builder held before.
struct NewAdPresets {
    bool unicode = false;
    QString font;
    // In this array and the next, index 0 is RichTextBox1 and index 1 is RichTextBox2, the order
    // in which applyTo walks the boxes.
    std::array<qint32, 2> back {};
    std::array<QBrush, 2> typing {}; // the colour of the text typed next
    int previewTop = 0;
    bool editorVisible = false, editorEnabled = false, stopEnabled = false, boldEnabled = false;
    QString fileNameToSaveAs, fontSize;

    // Copies plain values and keeps no pointer, because the builder it reads is unloaded before
    // applyTo runs.
    explicit NewAdPresets(const frmMakeAds& a)
        : unicode(a.chkUnicode->isChecked())
        , font(a.cmbFont->currentText())
        , back { a.RichTextBox1->BackColor(), a.RichTextBox2->BackColor() }
        , typing { a.RichTextBox1->currentCharFormat().foreground(),
            a.RichTextBox2->currentCharFormat().foreground() }
        , previewTop(a.RichTextBox2->y())
        // Hidden by choice, not because its tab or the builder is not shown.
        , editorVisible(!a.RichTextBox1->isHidden())
        , editorEnabled(a.RichTextBox1->isEnabled())
        , stopEnabled(a.Command13->isEnabled())
        , boldEnabled(a.Command1->isEnabled())
        , fileNameToSaveAs(a.FileNameToSaveAs)
        , fontSize(a.lblFontSize->text())
    {
    }
    void applyTo(frmMakeAds& a) const
    {
        a.chkUnicode->setChecked(unicode);
        a.cmbFont->setCurrentText(font);
        const std::array<RichTextBox*, 2> boxes { a.RichTextBox1, a.RichTextBox2 };
        for (size_t i = 0; i < boxes.size(); ++i) {
            boxes[i]->setBackColor(back[i]);
            // No brush means no text colour was set, so the fresh box keeps its default instead of
            // being given an empty one.
            if (typing[i].style() == Qt::NoBrush) continue;
            QTextCharFormat format;
            format.setForeground(typing[i]);
            boxes[i]->mergeCurrentCharFormat(format);
        }
        a.RichTextBox2->move(a.RichTextBox2->x(), previewTop);
        a.RichTextBox1->setVisible(editorVisible);
        a.RichTextBox1->setEnabled(editorEnabled);
        a.Command13->setEnabled(stopEnabled);
        a.Command1->setEnabled(boldEnabled);
        a.FileNameToSaveAs = fileNameToSaveAs;
        a.lblFontSize->setText(fontSize);
    }
};

void setTop(QWidget* w, int top) { w->move(w->x(), top); }
void setHeight(QWidget* w, int height) { w->resize(w->width(), height); }

// Merging changes only the weight, so fonts, sizes and colours in the text stay. The separate
// cursor leaves the box's own selection alone.
void makeAllBold(RichTextBox* box)
{
    QTextCursor all(box->document());
    all.select(QTextCursor::Document);
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    all.mergeCharFormat(bold);
}

}

// Opens the selected ad in a fresh builder: layout and graphics first, then the text, then the
// title and the window itself.
void frmMakeScript::Command1_Click()
{
    if (File1->fileName().isEmpty()) {
        SharedHelpers::ShowMessage(QStringLiteral("Please select an Ad file ..."));
        return;
    }
    const QString selected = File1->fileName();
    // Must be set before GetVarsFromTad, which takes the file name from this label.
    Label15->setText(selected);
    // Drops the three characters of ".ad", so "summer.ad" gives "summer", the stem of its text
    // files.
    const QString base = selected.left(selected.size() - 3);
    freshBuilder();
    // Also sets chkUnicode from the stored layout, and the branch below depends on it to choose
    // between rich text and the single line.
    GetVarsFromTad();
    frmMakeAds* ads = openBuilder();
    AdRequests::get().AdTextFileName = base + QStringLiteral(".mt");
    // The text steps each go on past a failure: a missing text leaves the boxes as they are.
    if (!ads->chkUnicode->isChecked()) {
        ErrorTrap::ignore(QStringLiteral("OPENAD"), [&] {
            const QString text = inAds(base + QStringLiteral(".mt"));
            if (text.isEmpty()) return;
            const QString rtf = RichText::readFile(text);
            // The editor and the second box get the same rich text.
            ads->RichTextBox1->setTextRTF(rtf);
            ads->RichTextBox2->setTextRTF(rtf);
        });
        ads->RTXContainer->show();
    } else {
        ErrorTrap::ignore(QStringLiteral("OPENAD"), [&] {
            const QString line = inAds(base + QStringLiteral(".mt.UTF"));
            // Only the first line of the file is used; an empty file gives an empty text.
            if (!line.isEmpty()) ads->txtUNICODE->setText(TextFile::readLines(line).value(0));
        });
        ads->RichTextBox2->setPlainText(ads->txtUNICODE->text());
    }
    ads->lblAdname->setText(base);
    ads->setWindowTitle(ads->windowTitle() + QStringLiteral(" - ") + base + QStringLiteral(".ad"));
    ads->show();
    ads->raise();
    // SetScrollPositionVars already called this, but before the text was loaded; it runs once more
    // with the text in place.
    ads->Slider1_Scroll();
}

void frmMakeScript::File1_DblClick()
{
    // Double-clicking a movie or animation does nothing, in line with the disabled Open button.
    if (!isMovieOrAnimation(File1->fileName())) Command1_Click();
}

void frmMakeScript::Command2_Click()
{
    // Only opens the name window; the name comes back through AdRequests to GoaheadNF.
    Forms::show(QStringLiteral("frmMakeAdLine"), QStringLiteral("New Ad"));
}

// Fills the builder from the ad file named in Label15. The first record is the layout and each
// later one is a graphic, so the shared fields change meaning: LayoutOrFile is the layout string
// and then a file name, GraphicTopOrSeconds a position and then a duration.
void frmMakeScript::GetVarsFromTad()
{
    frmMakeAds* ads = openBuilder();
    const QList<AdRecord> records = StripAdFile::read(adsFolder() + Label15->text());
    // Without records the builder keeps its fresh state.
    if (records.isEmpty()) return;
    const AdRecord& layout = records.first();
    SetScrollPositionVars(layout.LayoutOrFile);

    const int graphicTop = layout.GraphicTopOrSeconds;
    // All graphic holders share one top position, whichever of them ends up being used.
    for (size_t i = 0; i < 3; ++i) {
        setTop(ads->xpic4[i], graphicTop);
        setTop(ads->AniGIF1[i], graphicTop);
    }
    setTop(ads->ShockwaveFlash1, graphicTop);
    setTop(ads->picPng, graphicTop);
    ads->lblEndPoint->setText(Vb::Str(layout.EndPointOrEffect).trimmed());

    // A damaged file's colour beyond 32 bits stops the open with error 6.
    const qint32 back = Vb::toLong(layout.BackColour);
    ControlColor::setBackColor(ads->RTXContainer, back);
    ads->RichTextBox1->setBackColor(back);
    ads->RichTextBox2->setBackColor(back);
    ads->lblBackColor->setText(Vb::Str(layout.BackColour).trimmed());
    ads->Check2->setChecked(back == transparentColour);

    AdGraphicsGrid* grid = ads->MSFlexGrid1;
    // Record index and grid row are the same number, and row 0 is not filled here: a file of 4
    // records gives 4 grid rows, with its graphics in rows 1 to 3.
    grid->setRows(int(records.size()));
    for (int r = 1; r < records.size(); ++r) {
        const AdRecord& g = records[r];
        grid->setTextMatrix(r, AdGraphicsGrid::Sequence, QString::number(r));
        grid->setTextMatrix(r, AdGraphicsGrid::Position, QString::number(g.TopOrBox));
        // A damaged file may name a box the builder does not have.
        if (g.TopOrBox >= 0 && g.TopOrBox < 3) ads->Check1[size_t(g.TopOrBox)]->setChecked(true);
        grid->setTextMatrix(r, AdGraphicsGrid::File, g.LayoutOrFile.trimmed());
        grid->setTextMatrix(r, AdGraphicsGrid::Effect, QStringLiteral("0"));
        grid->setTextMatrix(r, AdGraphicsGrid::Duration, QString::number(g.GraphicTopOrSeconds));
    }
}

// Applies a layout string to the builder's controls, for an opened ad and for a new one alike.
// Zero counts as not stored and is replaced by a default, so older or shorter layouts still give a
// usable strip.
void frmMakeScript::SetScrollPositionVars(const QString& text)
{
    frmMakeAds* ads = openBuilder();
    // Every column is read before any control changes.
    const StripAdLayout v = AdLayoutString::read(text);
    const int frameWidth = int(App.VideoFrameWidth);
    const int graphicHeight = v.GraphicHeight == 0 ? 75 : v.GraphicHeight;
    // A stored 0 becomes 320 and a value beyond the frame height becomes 500; anything else is
    // kept.
    const int stripTop = v.StripTop == 0 ? 320 : (v.StripTop > App.VideoFrameHeight ? 500 : v.StripTop);
    // Speeds above 10 also fall back to 2, so 12 becomes 2 while 7 stays 7.
    const int speed = v.ScrollSpeed == 0 || v.ScrollSpeed > 10 ? 2 : v.ScrollSpeed;
    const int stripWidth = v.StripWidth == 0 || v.StripWidth > frameWidth ? frameWidth : v.StripWidth;
    const int stripHeight = v.StripHeight == 0 ? 250 : v.StripHeight;
    const int textBoxHeight = v.TextBoxHeight == 0 ? 50 : v.TextBoxHeight;
    const int fontSize = v.UtfFontSize == 0 ? 10 : v.UtfFontSize;
    // The JPG strip's name sits in 24 characters starting at offset 30. An empty result turns the
    // JPG option off below.
    QString jpg = text.mid(30, 24);
    jpg = SharedHelpers::CleanApiString(jpg);

    // Only ever ticks the box; a cleared flag relies on the builder being fresh.
    if (v.OverlapFlag) ads->chkOverlap->setChecked(true);
    ads->sldAlphaG->setValue(v.GraphicAlpha == 0 ? 255 : v.GraphicAlpha);
    ads->sldAlphaT->setValue(v.TextAlpha == 0 ? 255 : v.TextAlpha);
    ads->chkUnicode->setChecked(v.UtfFlag);
    ads->cmbFont->setCurrentText(v.UtfFontName);
    // The font is built up here in steps (family, size, weight) and set once on txtUNICODE after
    // the bold test.
    QFont font = ads->txtUNICODE->font();
    font.setFamily(v.UtfFontName.isEmpty() ? QStringLiteral("Arial") : v.UtfFontName);
    ControlColor::setForeColor(ads->txtUNICODE, v.UtfColour);
    ads->lblutfcolor->setText(QString::number(v.UtfColour));
    font.setPointSize(fontSize);
    ads->Slider1->setValue(fontSize);
    if (v.UtfBold) {
        font.setBold(true);
        makeAllBold(ads->RichTextBox1);
        makeAllBold(ads->RichTextBox2);
    }
    ads->txtUNICODE->setFont(font);
    ads->Slider1_Scroll();
    ads->Slider4->setValue(graphicHeight);
    ads->Slider3->setValue(v.GraphicTop);
    ads->Slider5->setValue(stripTop);
    ads->lblScrollLevel->setText(QString::number(stripTop));
    ads->txtScrollSpeed->setText(QString::number(speed));
    ads->lblScLeft->setText(QString::number(v.StripLeft));
    ads->Slider6->setValue(v.StripLeft);
    ads->Slider7->setValue(stripWidth);
    ads->lblScWidth->setText(QString::number(stripWidth));
    ads->Slider8->setValue(stripHeight);
    ads->Slider9->setValue(textBoxHeight);
    ads->Slider2->setValue(v.TextTop);
    setTop(ads->picJPG, v.TextTop);
    ads->lblTextBoxHeight->setText(QString::number(textBoxHeight));
    ads->lblJPGSCROLL->setText(jpg);
    ads->chkUseJPGSCROLL->setChecked(!jpg.isEmpty());
    if (jpg.isEmpty()) ads->cmdSelectJPGSCROLL->setEnabled(false);
    // This setting is shared by the program, so opening or creating an ad changes it beyond the
    // builder.
    Settings.news.CaptionScrollSpeed = qint16(speed);
    // Left, width and height come from the layout, while y is kept; the strip's top goes to
    // Slider5 and its label instead.
    ads->CrwBox2003->setGeometry(v.StripLeft, ads->CrwBox2003->y(), stripWidth, stripHeight);
    for (QWidget* box : std::initializer_list<QWidget*> {
             ads->ShockwaveFlash1, ads->picPng, ads->xpic4[0], ads->xpic4[1], ads->xpic4[2] })
        setHeight(box, graphicHeight);
}

// Returns true when the name is refused, and then the builder is untouched. An empty name returns
// false without doing anything.
bool frmMakeScript::GoaheadNF(const QString& textFileName, const QString& name)
{
    if (name.isEmpty()) return false;
    if (!SafeFileName::isBare(name)) {
        SharedHelpers::ShowMessage(
            QStringLiteral("Please enter an ad name without a folder, drive or path signs."));
        return true;
    }
    // The name already held in AdRequests wins; the argument is used only when that one is empty.
    QString textFile = AdRequests::get().AdTextFileName;
    if (textFile.isEmpty()) textFile = textFileName;
    // Neither the text nor the ad file of another ad may be written over.
    if (!inAds(textFile).isEmpty() || !inAds(name + QStringLiteral(".ad")).isEmpty()) {
        SharedHelpers::ShowMessage(alreadyExists);
        return true;
    }
    // Must come before freshBuilder, which discards the builder these values are read from.
    const NewAdPresets presets(*openBuilder());
    frmMakeAds* ads = freshBuilder();
    presets.applyTo(*ads);
    ads->lblAdname->setText(name);
    ads->setWindowTitle(ads->windowTitle() + QStringLiteral(" - ") + name + QStringLiteral(".ad"));
    ads->RTXContainer->show();
    // The default layout's positions, sizes, speed, JPG strip and alphas; the
    // single-line text's settings start from their defaults.
    QString stored;
    ProfileFile::getString(
        CurrentIniPath, QStringLiteral("General"), QStringLiteral("ScrollPos"), 256, &stored);
    // Passes on just the first 72 characters, which still include the JPG name at offsets 30 to
    // 53.
    SetScrollPositionVars(stored.left(72));
    ads->CrwBox2003->show();
    ads->show();
    ads->raise();
    return false;
}

void frmMakeScript::Command9_Click()
{
    // Remembered now, because the list selection may have changed by the time the name is entered.
    m_libraryAsked = File1->fileName();
    if (m_libraryAsked.isEmpty())
        SharedHelpers::ShowMessage(QStringLiteral("Please select an Ad file to Replicate..."));
    else
        SharedHelpers::ShowInputBox(QStringLiteral("Replicate Ad"),
            QStringLiteral("Enter Duplicate Ad name :"), QStringLiteral("DA"));
}

// Copies the remembered file under the new name. Replicating "summer.ad" as "winter" gives
// winter.ad, plus winter.mt and winter.mt.UTF where the source has those texts.
void frmMakeScript::GoaheadDA(const QString& name)
{
    const QString selected = m_libraryAsked;
    if (name.isEmpty() || name == selected || selected.isEmpty()) return;
    if (!SafeFileName::isBare(name)) {
        SharedHelpers::ShowMessage(
            QStringLiteral("Please enter an ad name without a folder, drive or path signs."));
        return;
    }
    // The copy keeps the source's kind: a movie stays a movie.
    const QString extension = selected.mid(selected.lastIndexOf(u'.'));
    // Three characters fit only ".ad", and `base` is used only in the isAdFile branch; for
    // "clip.swf" it would be "clip.".
    const QString base = selected.left(selected.size() - 3);
    if (!inAds(name + extension).isEmpty() || !inAds(name + QStringLiteral(".mt")).isEmpty()) {
        SharedHelpers::ShowMessage(alreadyExists);
        return;
    }
    const QString source = inAds(selected);
    // The source may have been deleted while the name box was open.
    if (source.isEmpty()) return;
    const QString target = WinPath::toLocal(adsFolder()) + u'/' + name;
    QFile::copy(WinPath::toLocal(source), target + extension);
    if (isAdFile(selected)) {
        // A deleted ad leaves its single line behind: the copy's own replaces it.
        const QString stale = inAds(name + QStringLiteral(".mt.UTF"));
        // QFile::copy does not overwrite, so a leftover line would otherwise stay and be shown as
        // the new ad's text.
        if (!stale.isEmpty()) QFile::remove(WinPath::toLocal(stale));
        for (const QString& companion : { QStringLiteral(".mt"), QStringLiteral(".mt.UTF") }) {
            const QString text = inAds(base + companion);
            if (!text.isEmpty()) QFile::copy(WinPath::toLocal(text), target + companion);
        }
    }
    File1->refresh();
}

void frmMakeScript::Command3_Click()
{
    const QString selected = File1->fileName();
    m_libraryAsked = selected;
    if (selected.isEmpty())
        SharedHelpers::ShowMessage(QStringLiteral("Please select an Ad file..."));
    else
        SharedHelpers::ShowYesNo(QStringLiteral("Delete!"),
            QStringLiteral("Delete Ad File ") + selected + QStringLiteral(" ?"), QStringLiteral("4"));
}

void frmMakeScript::GA4()
{
    // Takes the name and clears it in one step, so a repeated reply finds nothing to delete.
    const QString selected = std::exchange(m_libraryAsked, {});
    if (selected.isEmpty()) return;
    // The selected file itself goes (a movie too); an ad takes its rich text
    // with it, and its single-line text stays.
    if (isAdFile(selected)) {
        // A leftover .mt would keep the name taken, because GoaheadDA refuses a name whose .mt
        // exists.
        const QString text = inAds(selected.left(selected.size() - 3) + QStringLiteral(".mt"));
        if (!text.isEmpty()) QFile::remove(WinPath::toLocal(text));
    }
    const QString file = inAds(selected);
    // When the file has already gone, only the list is refreshed.
    if (!file.isEmpty()) QFile::remove(WinPath::toLocal(file));
    File1->refresh();
}
