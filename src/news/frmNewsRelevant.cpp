/*
 * Builds and runs the settings dialog for breaking news, info lines, captions and weather. The
 * constructor creates the tabs and connects the handlers, Form_Load() copies Settings.news into
 * the controls, and cmdSave_Click() gathers them into a NewsOverlayEdit for NewsOverlaySettings to
 * write. The text of lblSwfName is the shared choice of animation: the sample buttons, the
 * browser's replies and the bar preview set it, and saving reads it back. Handlers are connected
 * before the settings are loaded, so filling a control already runs its handler, and the order of
 * the loading steps matters. Text editing is handed to the shared notepad window.
 */
#include "frmNewsRelevant.h"

#include "BarTimingRequest.h"
#include "NewsOverlaySettings.h"
#include "NewsTextFiles.h"
#include "core/AppGlobals.h"
#include "core/Forms.h"
#include "core/Settings.h"
#include "engine/Links.h"
#include "engine/NewsLink.h"
#include "engine/OperatorLink.h"
#include "engine/OverlaysLink.h"
#include "engine/frmPlay.h"
#include "frmEditNotepad.h"
#include "platform/ErrorTrap.h"
#include "render/FlashMovie.h"
#include "render/FlashTemplates.h"
#include "platform/RuntimeError.h"
#include "platform/SharedHelpers.h"
#include "platform/TextFile.h"
#include "platform/VbValue.h"
#include "platform/WinPath.h"
#include "ui/FontList.h"
#include "ui/SharedFields.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Index of the "NewsLines" tab. It follows from the order of the addTab() calls in build(), where
// four pages come before it, so moving or inserting a tab means changing this number too.
constexpr int NewsLinesPage = 4;

// The value that stands for a built-in animation in place of a file path: 2 gives "SAMPLE2".
// sampleOf() turns it back into the number.
QString sampleName(int n) { return QStringLiteral("SAMPLE%1").arg(n); }

// Compares just the last three characters, without the dot and ignoring case, so "bar.swf" and
// "BAR.SWF" both pass. A shorter text is compared whole and fails.
bool endsWithSwf(const QString& value) { return value.right(3).compare(u"SWF", Qt::CaseInsensitive) == 0; }

// Returns 1 to 3 for an exact sample name and 0 for anything else, so callers can use the result
// as a condition as well as an index. The match is case-sensitive: "sample1" gives 0.
int sampleOf(const QString& value)
{
    for (int n = 1; n <= 3; ++n)
        if (value == sampleName(n)) return n;
    return 0;
}

// The box is editable so that it can hold a font name that is not in its list. "Font" stays as its
// text until a setting or the user replaces it.
QComboBox* fontBox(QWidget* parent)
{
    auto* box = new QComboBox(parent);
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::InsertAlphabetically);
    box->setEditText(QStringLiteral("Font"));
    return box;
}

// The typed text of a font box.
QString fontText(const QComboBox* box) { return box->currentText(); }

void setFontText(QComboBox* box, const QString& font) { box->setEditText(font); }

// The default length is the one QLineEdit has anyway; only the transparency field passes a smaller
// one.
QLineEdit* box(QWidget* parent, int maxLength = 32767)
{
    auto* edit = new QLineEdit(parent);
    edit->setMaxLength(maxLength);
    return edit;
}

}

frmNewsRelevant::frmNewsRelevant()
{
    // Closing the window deletes it together with its child widgets, so no pointer to the dialog
    // or its controls may be used after close(), and edits that were not saved are gone.
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QLatin1String(WindowName));
    setWindowTitle(QStringLiteral("News Based Items"));
    setWindowFlag(Qt::Tool);
    build();
    // The hint comes from the finished layout, so this has to follow build(). Parts that
    // applyEditionRules() hides later do not shrink the window.
    setFixedSize(sizeHint());
}

void frmNewsRelevant::build()
{
    // Named: the operator window's "Set" and "Captions" buttons find the page and the caption editor by name.
    SSTab1 = new QTabWidget(this);
    SSTab1->setObjectName(QStringLiteral("SSTab1"));
    // This page has to be built first: it creates the whole of cmbFont and txtEmSize, and the
    // Captions and NewsLines pages take their boxes from those arrays. Built earlier, they would
    // use pointers that are not set yet.
    SSTab1->addTab(buildBreakingNewsPage(), QStringLiteral("Breaking News"));
    SSTab1->addTab(buildInfoLinesPage(), QStringLiteral("Info Lines"));
    SSTab1->addTab(buildCaptionsPage(), QStringLiteral("Captions"));
    SSTab1->addTab(buildWeatherPage(), QStringLiteral("Weather"));
    SSTab1->addTab(buildNewsLinesPage(), QStringLiteral("NewsLines"));

    // Fields the animated-bar preview reads and writes; never shown.
    txtBNMarginTop = box(this);
    txtBNMarginLeft = box(this);
    txtTextIn = box(this);
    txtTextOut = box(this);
    for (QLineEdit* hidden : { txtBNMarginTop, txtBNMarginLeft, txtTextIn, txtTextOut })
        hidden->hide();

    cmdSave = new QPushButton(QStringLiteral("&Save"), this);
    cmdExit = new QPushButton(QStringLiteral("E&xit"), this);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdSave);
    buttons->addWidget(cmdExit);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(SSTab1);
    layout->addLayout(buttons);

    // The connections come after the pages because they need the widget pointers those functions
    // fill in.
    const QString trap = QStringLiteral("News settings");
    ErrorTrap::connect(cmdSave, &QPushButton::clicked, this, trap, [this] { cmdSave_Click(); });
    ErrorTrap::connect(cmdExit, &QPushButton::clicked, this, trap, [this] { cmdExit_Click(); });
    ErrorTrap::connect(cmdRefreshBN, &QPushButton::clicked, this, trap, [this] { cmdRefreshBN_Click(); });
    ErrorTrap::connect(cmdTopGraphic, &QPushButton::clicked, this, trap, [this] { cmdTopGraphic_Click(); });
    ErrorTrap::connect(cmdUsePNG, &QPushButton::clicked, this, trap, [this] { cmdUsePNG_Click(); });
    // The index means two things here: for optSample 0 is the user's own file and 1 to 3 are the
    // samples, while for the info lines and flaps 0 to 3 stand for numbers 1 to 4 on screen.
    for (int i = 0; i < 4; ++i) {
        // A change of choice makes two buttons toggle, one off and one on. The test lets just the
        // newly chosen one act, so going from "Selected File" to "Sample 2" runs
        // optSample_Click(2) once.
        ErrorTrap::connect(optSample[size_t(i)], &QRadioButton::toggled, this, trap, [this, i](bool on) {
            if (on) optSample_Click(i);
        });
        ErrorTrap::connect(
            chkInfoLine[size_t(i)], &QCheckBox::toggled, this, trap, [this, i] { chkInfoLine_Click(i); });
        ErrorTrap::connect(
            cmdEditLine[size_t(i)], &QPushButton::clicked, this, trap, [this, i] { cmdEditLine_Click(i); });
        ErrorTrap::connect(cmdLineTextOnAir[size_t(i)], &QPushButton::clicked, this, trap,
            [this, i] { cmdLineTextOnAir_Click(i); });
        ErrorTrap::connect(
            cmdShowFlap[size_t(i)], &QPushButton::clicked, this, trap, [this, i] { cmdShowFlap_Click(i); });
    }
    ErrorTrap::connect(txtSwfW, &QLineEdit::textChanged, this, trap, [this] { txtSwfW_Change(); });
    ErrorTrap::connect(txtSwfH, &QLineEdit::textChanged, this, trap, [this] { txtSwfH_Change(); });
    ErrorTrap::connect(
        cmdEditBreakingNews, &QPushButton::clicked, this, trap, [this] { cmdEditBreakingNews_Click(); });
    ErrorTrap::connect(
        cmdEditCaptions, &QPushButton::clicked, this, trap, [this] { cmdEditCaptions_Click(); });
    ErrorTrap::connect(cmdEditWeather, &QPushButton::clicked, this, trap, [this] { cmdEditWeather_Click(); });
    ErrorTrap::connect(
        cmdRefreshLines, &QPushButton::clicked, this, trap, [this] { cmdRefreshLines_Click(); });
    ErrorTrap::connect(
        cmbFont[4], &QComboBox::currentTextChanged, this, trap, [this] { cmbFlapFont_Change(); });
}

// Besides its own controls this page creates the font and size boxes of the other pages. Boxes 0
// and 1 belong to the news lines, 2 to breaking news, 3 to the live name caption, and font box 4
// to the top flap.
QWidget* frmNewsRelevant::buildBreakingNewsPage()
{
    auto* page = new QWidget;
    auto* grid = new QGridLayout(page);
    auto* preview = new QFrame(page);
    preview->setFrameShape(QFrame::Box);
    preview->setMinimumSize(500, 90);
    // The preview frame has no layout, so its buttons and movies are placed by hand: buttons at
    // the left edge, movies from x 128.
    cmdTopGraphic = new QPushButton(QStringLiteral("Top Graphic"), preview);
    cmdTopGraphic->move(4, 4);
    cmdRefreshBN = new QPushButton(QStringLiteral("Refresh"), preview);
    cmdRefreshBN->move(4, 40);
    shockPreview = new FlashMovie(preview);
    // Half of 720 x 110, the size optSample_Click() enters for a sample; the preview is drawn at
    // half scale.
    shockPreview->setGeometry(128, 16, 360, 55);
    for (size_t i = 0; i < shockSample.size(); ++i) {
        shockSample[i] = new FlashMovie(preview);
        // Slot 0 loads BreakingNews1 and slot i the enum value i places after it, so the breaking
        // news templates must stay consecutive and in order in FlashTemplate.
        shockSample[i]->loadTemplate(FlashTemplate(int(FlashTemplate::BreakingNews1) + int(i)));
        shockSample[i]->hide();
    }
    fraSamples = new QFrame(page);
    auto* samples = new QHBoxLayout(fraSamples);
    auto* group = new QButtonGroup(this);
    // One caption for each entry of optSample; the loop below runs by the size of optSample, so a
    // longer array would read past the end of this one.
    const char* const captions[] = { "Selected File", "Sample 1", "Sample 2", "Sample 3" };
    for (size_t i = 0; i < optSample.size(); ++i) {
        optSample[i] = new QRadioButton(QLatin1String(captions[i]), fraSamples);
        group->addButton(optSample[i]);
        samples->addWidget(optSample[i]);
    }
    cmdUsePNG = new QPushButton(QStringLiteral("Use PNG/TGA"), page);
    cmdUsePNG->setToolTip(QStringLiteral("Keep just one file in a folder unless its an animation."));
    chkBnewsAutoStart = new QCheckBox(QStringLiteral("Auto Start Breaking News"), page);
    lblSwfName = new QLabel(page);
    txtSwfW = box(page);
    txtSwfH = box(page);
    cmdEditBreakingNews = new QPushButton(QStringLiteral("Edit Text"), page);
    for (size_t i = 0; i < cmbFont.size(); ++i)
        cmbFont[i] = fontBox(page);
    for (size_t i = 0; i < txtEmSize.size(); ++i)
        txtEmSize[i] = box(page);
    chkDNDText = new QCheckBox(QStringLiteral("Do Not Display Text Messages"), page);

    grid->addWidget(new QLabel(QStringLiteral("Breaking News and Captions"), page), 0, 0, 1, 4);
    grid->addWidget(preview, 1, 0, 1, 4);
    grid->addWidget(fraSamples, 2, 0, 1, 3);
    grid->addWidget(cmdUsePNG, 2, 3);
    grid->addWidget(chkBnewsAutoStart, 3, 0, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Animation File :"), page), 4, 0);
    grid->addWidget(lblSwfName, 4, 1, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("SWF Size :"), page), 5, 0);
    grid->addWidget(txtSwfW, 5, 1);
    grid->addWidget(txtSwfH, 5, 2);
    grid->addWidget(new QLabel(QStringLiteral("(Pixels)"), page), 5, 3);
    grid->addWidget(cmdEditBreakingNews, 6, 0);
    grid->addWidget(cmbFont[2], 6, 1);
    grid->addWidget(new QLabel(QStringLiteral("Size"), page), 6, 2);
    grid->addWidget(txtEmSize[2], 6, 3);
    grid->addWidget(chkDNDText, 7, 0, 1, 4);
    return page;
}

// Each row pairs the auto-start box and editor button of an info line with a one-line text that
// can be sent on air directly. The arrays count from 0, the visible names from 1: entry 0 is
// "RTFNEWS1.RTF".
QWidget* frmNewsRelevant::buildInfoLinesPage()
{
    auto* page = new QWidget;
    auto* grid = new QGridLayout(page);
    for (int i = 0; i < 4; ++i) {
        const size_t k = size_t(i);
        chkInfoLine[k] = new QCheckBox(QStringLiteral("Auto Start Info Line %1").arg(i + 1), page);
        lblInfoLineFile[k] = new QLabel(QStringLiteral("RTFNEWS%1.RTF").arg(i + 1), page);
        cmdEditLine[k] = new QPushButton(QStringLiteral("Edit"), page);
        grid->addWidget(chkInfoLine[k], i, 0);
        grid->addWidget(lblInfoLineFile[k], i, 1);
        grid->addWidget(cmdEditLine[k], i, 2);
        txtLineText[k] = new QLineEdit(page);
        txtLineText[k]->setPlaceholderText(QStringLiteral("Text for line %1").arg(i + 1));
        txtLineText[k]->setMaxLength(2000);
        txtLineText[k]->setMinimumWidth(180);
        cmdLineTextOnAir[k] = new QPushButton(QStringLiteral("On Air"), page);
        grid->addWidget(txtLineText[k], i, 3);
        grid->addWidget(cmdLineTextOnAir[k], i, 4);
    }
    cmdRefreshLines = new QPushButton(QStringLiteral("Refresh"), page);
    grid->addWidget(cmdRefreshLines, 4, 2);
    return page;
}

// Needs cmbFont[3], cmbFont[4] and txtEmSize[3] to exist already. The flap part sits in a frame of
// its own so that applyEditionRules() can hide it as a whole.
QWidget* frmNewsRelevant::buildCaptionsPage()
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    fraFlap = new QFrame(page);
    auto* flap = new QGridLayout(fraFlap);
    flap->addWidget(new QLabel(QStringLiteral("Top Flap News Caption"), fraFlap), 0, 0, 1, 2);
    flap->addWidget(cmbFont[4], 0, 2);
    cmbFont[4]->setParent(fraFlap);
    for (int i = 0; i < 4; ++i) {
        const size_t k = size_t(i);
        txtFlap[k] = box(fraFlap);
        cmdShowFlap[k] = new QPushButton(QStringLiteral("Show"), fraFlap);
        flap->addWidget(new QLabel(QStringLiteral("Flap Logo %1 :").arg(i + 1), fraFlap), i + 1, 0);
        flap->addWidget(txtFlap[k], i + 1, 1);
        flap->addWidget(cmdShowFlap[k], i + 1, 2);
    }
    auto* caption = new QGridLayout;
    cmdEditCaptions = new QPushButton(QStringLiteral("Edit"), page);
    cmdEditCaptions->setObjectName(QStringLiteral("cmdEditCaptions"));
    caption->addWidget(new QLabel(QStringLiteral("Live Name Caption"), page), 0, 0, 1, 4);
    caption->addWidget(cmdEditCaptions, 1, 0);
    caption->addWidget(cmbFont[3], 1, 1);
    caption->addWidget(new QLabel(QStringLiteral("Size"), page), 1, 2);
    caption->addWidget(txtEmSize[3], 1, 3);
    // The caption grid has no parent widget until addLayout() below, so adding the boxes to it
    // leaves them children of the Breaking News page. These calls move them to this one.
    cmbFont[3]->setParent(page);
    txtEmSize[3]->setParent(page);
    layout->addWidget(fraFlap);
    layout->addLayout(caption);
    layout->addStretch();
    return page;
}

QWidget* frmNewsRelevant::buildWeatherPage()
{
    auto* page = new QWidget;
    auto* grid = new QGridLayout(page);
    cmdEditWeather = new QPushButton(QStringLiteral("Edit Data"), page);
    chkWeatherOnStartup = new QCheckBox(QStringLiteral("Auto Start Weather Box"), page);
    // Three characters are enough for 255, but the field also accepts 999 or letters; the range in
    // the label is not checked in this dialog, and the text goes to saving as typed.
    txtWeatherAlpha = box(page, 3);
    grid->addWidget(cmdEditWeather, 0, 0);
    grid->addWidget(chkWeatherOnStartup, 1, 0, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Transparency : (1-255)"), page), 2, 0);
    grid->addWidget(txtWeatherAlpha, 2, 1);
    grid->setRowStretch(3, 1);
    return page;
}

// Takes over font and size boxes 0 and 1. Although Form_Load() hides the tab, checkNewsLineFonts()
// still fills these controls, so they have to be created.
QWidget* frmNewsRelevant::buildNewsLinesPage()
{
    auto* page = new QWidget;
    auto* grid = new QGridLayout(page);
    for (int i = 0; i < 2; ++i) {
        lblFontSample[size_t(i)] = new QLabel(QStringLiteral("Sample Text"), page);
        cmbFont[size_t(i)]->setParent(page);
        txtEmSize[size_t(i)]->setParent(page);
        grid->addWidget(cmbFont[size_t(i)], i, 0);
        grid->addWidget(txtEmSize[size_t(i)], i, 1);
        grid->addWidget(lblFontSample[size_t(i)], i, 2);
    }
    return page;
}

void frmNewsRelevant::Form_Load()
{
    // Stays false while the controls are being filled. Ticking an info line box below, for
    // example, runs chkInfoLine_Click() just as a user's click would, and this flag is what tells
    // the two apart.
    m_loaded = false;
    SSTab1->setTabVisible(NewsLinesPage, false);
    SSTab1->setCurrentIndex(0);
    applyEditionRules();
    NewsSettings& s = Settings.news;
    // The references make the loop change the settings themselves; a list of plain strings would
    // hold copies. Empty names become Arial here, before checkNewsLineFonts() looks the fonts up.
    for (QString& font : { std::ref(s.MsgFont[0]), std::ref(s.MsgFont[1]) })
        if (font.isEmpty()) font = QStringLiteral("Arial");
    setFontText(cmbFont[2], s.BNFont);
    setFontText(cmbFont[3], s.capFont);

    // From here on a step that fails is skipped and the next one runs.
    const QString skip = QStringLiteral("NEWSREL");
    // Warns only about a missing file. An empty setting means nothing was chosen, and a name such
    // as "SAMPLE2" is not a path, so both are left out of the check.
    ErrorTrap::ignore(skip, [&] {
        if (!s.BnewsSWF.isEmpty() && !sampleOf(s.BnewsSWF) && !WinPath::fileExists(s.BnewsSWF))
            SharedHelpers::ShowMessage(
                QStringLiteral("Breaking News PNG Files are missing... select some other PNG"));
    });
    // Must run before the sizes are loaded. Choosing a sample enters 720 x 110 in the size fields,
    // and the later step puts the saved width and height back; in the other order the saved size
    // would be lost from the dialog.
    ErrorTrap::ignore(skip, [&] { showAnimation(); });
    ErrorTrap::ignore(skip, [&] {
        const qint16 shows[] = { s.InfoLine1show, s.InfoLine2show, s.InfoLine3show, s.InfoLine4show };
        for (size_t i = 0; i < 4; ++i)
            chkInfoLine[i]->setChecked(shows[i] != 0);
        chkBnewsAutoStart->setChecked(s.BnewsAutoStart != 0);
        chkWeatherOnStartup->setChecked(s.WeatherOnStartup != 0);
        txtWeatherAlpha->setText(QString::number(s.WeatherAlpha));
    });
    ErrorTrap::ignore(skip, [&] {
        txtEmSize[2]->setText(QString::number(s.BNSize));
        txtEmSize[3]->setText(QString::number(s.capfontSize));
        txtSwfW->setText(QString::number(s.BNswfWidth));
        txtSwfH->setText(QString::number(s.BNswfHeight));
        txtBNMarginTop->setText(QString::number(s.BNTextMarginTop));
        txtBNMarginLeft->setText(QString::number(s.BNTextMarginLeft));
        txtTextIn->setText(QString::number(s.BNTextIn));
        txtTextOut->setText(QString::number(s.BNTextOut));
    });
    ErrorTrap::ignore(skip, [&] {
        // Only the first FontCount names are taken. The lower bound of 0 matters because mid()
        // with a negative length returns the rest of the list instead of nothing.
        const QStringList fonts = FontNames.mid(0, qMax(0, int(FontCount)));
        for (QComboBox* fonts_box : cmbFont) {
            // Adding the first item to an empty combo box selects it and overwrites the edit text.
            // The text is therefore kept here and put back after the list is filled and sorted,
            // which also preserves a font that is not in the list.
            const QString typed = fonts_box->currentText();
            for (const QString& name : fonts)
                fonts_box->addItem(name);
            fonts_box->model()->sort(0);
            fonts_box->setEditText(typed);
        }
    });
    ErrorTrap::ignore(skip, [&] { checkNewsLineFonts(); });
    // Only the value 1 ticks this box, while the auto-start flags above count anything but 0 as
    // on.
    ErrorTrap::ignore(skip, [&] { chkDNDText->setChecked(s.DNDTextInBNews == 1); });
    m_loaded = true;
}

// The samples appear when the News, Video or Movie Plus flag is set. The PNG button is hidden for
// Live, and for Movie unless Movie Plus is set as well: with both movie flags on it is shown.
void frmNewsRelevant::applyEditionRules()
{
    fraSamples->setVisible(App.EditionNews || App.EditionVideo || App.EditionMoviePlus);
    cmdUsePNG->setVisible(!App.EditionLive && !(App.EditionMovie && !App.EditionMoviePlus));
    fraFlap->setVisible(App.EditionNewsPro != 0);
}

// Tells three kinds of value apart: an SWF file goes into the preview, a sample name selects its
// radio button, and anything else, such as a PNG path, just appears as the file name with no
// button ticked by this method.
void frmNewsRelevant::showAnimation()
{
    const QString value = Settings.news.BnewsSWF;
    lblSwfName->setText(value);
    shockPreview->setEmbedMovie(false);
    if (endsWithSwf(value)) {
        // Set before the button is ticked, because ticking it runs optSample_Click(0), which loads
        // the movie from OwnFile.
        OwnFile = value;
        shockPreview->setMovie(WinPath::toLocal(value));
        optSample[0]->setChecked(true);
    } else if (const int n = sampleOf(value)) {
        optSample[size_t(n)]->setChecked(true);
    }
    shockPreview->Play();
}

// The preview and the samples occupy the same spot in the frame, so optSample_Click() clears them
// away before it shows one.
void frmNewsRelevant::hideFlashControls()
{
    shockPreview->hide();
    for (FlashMovie* sample : shockSample)
        sample->hide();
}

// Index 0 brings back the user's own movie if there is one and leaves name and size as they are.
// Indexes 1 to 3 show a built-in sample and also enter its name and size, which is what saving
// will pick up.
void frmNewsRelevant::optSample_Click(int index)
{
    hideFlashControls();
    if (index == 0) {
        if (!OwnFile.isEmpty()) shockPreview->setMovie(WinPath::toLocal(OwnFile));
        shockPreview->show();
        return;
    }
    // The samples have no entry for "Selected File", so button 1 belongs to slot 0.
    FlashMovie* sample = shockSample[size_t(index - 1)];
    sample->Stop();
    sample->setGeometry(128, 16, 360, 55);
    sample->show();
    sample->Play();
    // Setting these texts runs the two change handlers below, which also bring the hidden preview
    // to 360 x 55.
    txtSwfH->setText(QStringLiteral("110"));
    txtSwfW->setText(QStringLiteral("720"));
    lblSwfName->setText(sampleName(index));
}

// Shows the movie at half scale: 720 gives 360, and 719 gives 359 because the fraction is cut off.
// A negative entry is held at 0. Only the width changes here; the height has its own handler.
void frmNewsRelevant::txtSwfW_Change()
{
    shockPreview->resize(qMax(0, int(Vb::Val(txtSwfW->text()) / 2)), shockPreview->height());
}

void frmNewsRelevant::txtSwfH_Change()
{
    shockPreview->resize(shockPreview->width(), qMax(0, int(Vb::Val(txtSwfH->text()) / 2)));
}

// The browser's reply to the request "4" from cmdUsePNG_Click(). The picture is not shown in the
// preview; its path just becomes the name to be saved.
void frmNewsRelevant::CD4(const QString& path) { lblSwfName->setText(path); }

// The browser's reply to "6", from the Top Graphic button. The path is also kept in OwnFile, so
// that "Selected File" can show this movie again after a sample has been looked at.
void frmNewsRelevant::CD6(const QString& path)
{
    shockPreview->setMovie(WinPath::toLocal(path));
    shockPreview->Play();
    lblSwfName->setText(path);
    OwnFile = path;
}

void frmNewsRelevant::cmdTopGraphic_Click()
{
    SharedHelpers::ShowBrowse(QStringLiteral("Select SWF"), QStringLiteral("*.swf"), QStringLiteral("6"));
}

// Does one of two things. Without an existing file in the label, which includes a sample name such
// as "SAMPLE1", it asks for a picture; once a file is there, the next click opens the bar preview
// on it.
void frmNewsRelevant::cmdUsePNG_Click()
{
    const QString file = lblSwfName->text();
    if (file.isEmpty() || !WinPath::fileExists(file)) {
        SharedHelpers::ShowBrowse(QStringLiteral("Select Breaking News PNG/TGA"),
            QStringLiteral("*.png;*.tga"), QStringLiteral("4"));
        return;
    }
    BarPreview::open(breakingNewsBarRequest());
}

// Collects the values as typed, without converting them. Margins and times come from the hidden
// fields, so the preview starts from the loaded settings or from what was last confirmed.
BarTimingRequest frmNewsRelevant::breakingNewsBarRequest() const
{
    BarTimingRequest request;
    request.mode = QStringLiteral("BREAKING");
    request.textTop = txtBNMarginTop->text();
    request.textLeft = txtBNMarginLeft->text();
    request.fontName = fontText(cmbFont[2]);
    request.fontSize = txtEmSize[2]->text();
    request.inSeconds = txtTextIn->text();
    request.outSeconds = txtTextOut->text();
    request.frameFile = lblSwfName->text();
    return request;
}

// Brings back margins, times and file. Font and size were sent along too but are not taken back,
// and nothing reaches the settings until Save.
void frmNewsRelevant::takeBreakingNewsBar(const BarTimingRequest& confirmed)
{
    txtBNMarginLeft->setText(confirmed.textLeft);
    txtBNMarginTop->setText(confirmed.textTop);
    txtTextIn->setText(confirmed.inSeconds);
    txtTextOut->setText(confirmed.outSeconds);
    lblSwfName->setText(confirmed.frameFile);
}

// The time check comes first, so a rejected entry saves nothing at all. Numbers are passed on as
// text for NewsOverlaySettings to convert. The flap texts, the flap font and the news line fonts
// are not part of the edit, so this button does not keep them.
void frmNewsRelevant::cmdSave_Click()
{
    NewsOverlayEdit edit;
    edit.textIn = txtTextIn->text();
    edit.textOut = txtTextOut->text();
    if (NewsOverlaySettings::inTimeAfterOutTime(edit)) {
        SharedHelpers::ShowMessage(QStringLiteral("Text Out Time cannot be less than In Time"));
        return;
    }
    for (size_t i = 0; i < 4; ++i)
        edit.infoLineShow[i] = chkInfoLine[i]->isChecked();
    edit.breakingNewsAutoStart = chkBnewsAutoStart->isChecked();
    edit.bnSize = txtEmSize[2]->text();
    edit.capFontSize = txtEmSize[3]->text();
    edit.swfWidth = txtSwfW->text();
    edit.swfHeight = txtSwfH->text();
    edit.textMarginTop = txtBNMarginTop->text();
    edit.textMarginLeft = txtBNMarginLeft->text();
    edit.breakingNewsSwf = lblSwfName->text();
    edit.noTextInBreakingNews = chkDNDText->isChecked();
    edit.bnFont = fontText(cmbFont[2]);
    edit.capFont = fontText(cmbFont[3]);
    edit.weatherAlpha = txtWeatherAlpha->text();
    edit.weatherOnStartup = chkWeatherOnStartup->isChecked();
    // Saving reports failure by returning false; it is turned into an error here so that it does
    // not pass unnoticed.
    if (!NewsOverlaySettings::save(edit)) raiseError(Err::PathFileAccess);
}

void frmNewsRelevant::cmdExit_Click() { close(); }

// Works only while OnAirFlag is 1. The dialog is saved before the breaking news is called up; off
// air, the button neither saves nor shows anything.
void frmNewsRelevant::cmdRefreshBN_Click()
{
    if (Links::call(&OperatorLink::OnAirFlag) != 1) return;
    cmdSave_Click();
    Links::call(&NewsLink::ShowBreakingNews, 1);
}

namespace {

// Prepares the shared notepad window for one text file, but leaves its text and showing it to the
// caller. The height is given in twips, 15 to a pixel: 6300 becomes 420 and 8010 becomes 534. The
// width stays as it was.
frmEditNotepad& notepad(const QString& path, const QComboBox* font, const QLineEdit* size, int heightTwips)
{
    auto* editor = Forms::load<frmEditNotepad>(QLatin1String(frmEditNotepad::WindowName));
    if (!editor) raiseError(Err::InvalidCall);
    editor->setWindowTitle(path);
    QFont face = editor->Text1->font();
    face.setFamily(font->currentText());
    // QFont accepts only sizes above 0, so with an empty or zero field the editor keeps its
    // current size.
    if (Vb::Val(size->text()) > 0) face.setPointSizeF(Vb::Val(size->text()));
    editor->Text1->setFont(face);
    editor->resize(editor->width(), heightTwips / 15);
    editor->Label2->clear();
    return *editor;
}

}

void frmNewsRelevant::cmdEditBreakingNews_Click()
{
    frmEditNotepad& editor = notepad(NewsTextFiles::breakingNewsPath(), cmbFont[2], txtEmSize[2], 6300);
    // The same notepad window serves both texts, so each caller has to set this flag; otherwise it
    // would keep the value from the previous use.
    editor.editingCaptions = false;
    try {
        // Has to come before reading, so that a first use opens an empty or fresh file instead of
        // failing.
        NewsTextFiles::createBreakingNewsIfMissing();
        QStringList lines = TextFile::readLines(NewsTextFiles::breakingNewsPath());
        // Removes blank lines at the top only: "", "", "Flood" becomes "Flood", while gaps further
        // down remain. A file of nothing but blank lines gives an empty editor.
        while (!lines.isEmpty() && lines.first().isEmpty())
            lines.removeFirst();
        editor.Text1->setPlainText(lines.join(u'\n'));
        editor.Label3->show();
        editor.Label4->show();
        editor.show();
        editor.raise();
    } catch (...) {
        SharedHelpers::ShowMessage(QStringLiteral("BreakingNews.txt File not found... "));
    }
}

// Clears the rows first, so a short or unreadable file leaves blank rows instead of those from an
// earlier read. Lines beyond the size of CaptionRows are ignored.
void frmNewsRelevant::ReadCaptionRows()
{
    CaptionRows.fill({});
    ErrorTrap::ignore(QStringLiteral("CAPROWS"), [this] {
        const QStringList lines = TextFile::readLines(NewsTextFiles::captionsPath());
        for (int i = 0; i < lines.size() && i < int(CaptionRows.size()); ++i)
            CaptionRows[size_t(i)] = NewsTextFiles::parseCaptionLine(lines[i]);
    });
}

// Fields holding commas or quotes are shown quoted, so that saving them keeps them whole.
void frmNewsRelevant::cmdEditCaptions_Click()
{
    frmEditNotepad& editor = notepad(NewsTextFiles::captionsPath(), cmbFont[3], txtEmSize[3], 8010);
    editor.editingCaptions = true;
    // The two direct entry fields get the same face as the main text, which notepad() has just set
    // from the caption font and size.
    for (QLineEdit* direct : { editor.txtDirectName, editor.txtDirectDes })
        direct->setFont(editor.Text1->font());
    ReadCaptionRows();
    QStringList lines;
    // Ten lines are produced even if the file has fewer, so line n of the editor always stands for
    // row n - 1. CaptionRows must therefore hold at least ten entries.
    for (size_t i = 0; i < 10; ++i)
        lines << NewsTextFiles::captionLine(CaptionRows[i]);
    editor.Text1->setPlainText(lines.join(u'\n'));
    editor.show();
    editor.raise();
}

void frmNewsRelevant::cmdEditWeather_Click()
{
    Forms::show(QStringLiteral("frmWeather"), QStringLiteral("Weather"));
}

// Changes only the family and keeps each field's size. It runs on each change of the box's text,
// so also while a name is being typed and while Form_Load() fills the list.
void frmNewsRelevant::cmbFlapFont_Change()
{
    for (QLineEdit* flap : txtFlap) {
        QFont font = flap->font();
        font.setFamily(fontText(cmbFont[4]));
        flap->setFont(font);
    }
}

// Index 0 to 3 stands for "Flap Logo 1" to "Flap Logo 4". Without a loaded play window the click
// does nothing.
void frmNewsRelevant::cmdShowFlap_Click(int index)
{
    // The flap text goes to channel logo n's Flash movie, which the output pushes to its layer.
    if (frmPlay::loaded())
        Links::call(&OverlaysLink::SetLogoVariable, index, QStringLiteral("txtline1"),
            txtFlap[size_t(index)]->text());
}

// The play window can open or close while this dialog stays up, so the Refresh button for the info
// lines is shown or hidden anew whenever the dialog becomes active. The event still goes on to
// QDialog, which needs it for its own handling.
bool frmNewsRelevant::event(QEvent* e)
{
    if (e->type() == QEvent::WindowActivate) {
        SSTab1->setTabVisible(NewsLinesPage, false);
        cmdRefreshLines->setVisible(frmPlay::loaded() != nullptr);
    }
    return QDialog::event(e);
}

// Applies the plain news lines' fonts to the hidden samples; a font the
// machine lacks is reported and the check goes on.
void frmNewsRelevant::checkNewsLineFonts()
{
    NewsSettings& s = Settings.news;
    const QString colours[] = { s.MsgCol1, s.MsgCol2 };
    for (size_t i = 0; i < 2; ++i) {
        const QString font = s.MsgFont[i];
        if (!SharedHelpers::FontAvailable(font)) {
            SharedHelpers::ShowMessage(QStringLiteral("The font ") + font
                + QStringLiteral(" you had selected for Emergency Message is not available on the PC\r\n")
                + App.EditionDisplayName + QStringLiteral(" will now replace the font with Arial"));
            continue;
        }
        QFont sampleFont(font);
        // A size of 0 or less is not valid for QFont, so the sample then keeps the default size,
        // although the size field still shows the stored number.
        if (s.EmergencySize[i] > 0) sampleFont.setPointSize(s.EmergencySize[i]);
        lblFontSample[i]->setFont(sampleFont);
        cmbFont[i]->setEditText(font);
        txtEmSize[i]->setText(QString::number(s.EmergencySize[i]));
    }
}
