/*
 * Edits the messages of one news line together with that line's colours, height, speed and end
 * point. The constructor builds and connects the controls, Form_Load fits them to the edition, and
 * openForLine loads the line's settings and its first message. The text in RichTextBox1, or in the
 * single-line box laid over it, is drawn into a preview strip and written by Command1_Click
 * through save, along with the line's settings. Colours are kept as decimal text in hidden labels,
 * which drawing and saving read. A feed can replace the headline messages, and frmMakeInfoLine
 * names a new message in the open editor.
 */
#include "frmEditRTFNews.h"

#include "InfoLineBackground.h"
#include "InfoLineMessage.h"
#include "InfoLineSettings.h"
#include "NewsTextFiles.h"
#include "RssFetch.h"
#include "RssHeadlines.h"
#include "core/AppGlobals.h"
#include "core/DesktopOpener.h"
#include "core/Forms.h"
#include "core/Settings.h"
#include "frmNewsRelevant.h"
#include "platform/ErrorTrap.h"
#include "platform/ProfileFile.h"
#include "render/RichText.h"
#include "render/RichTextBox.h"
#include "platform/RuntimeError.h"
#include "platform/SafeFileName.h"
#include "platform/SharedHelpers.h"
#include "platform/VbValue.h"
#include "platform/WinPath.h"
#include "ui/ControlColor.h"
#include "ui/RtfHighlight.h"
#include "ui/SharedFields.h"
#include "ui/frmColorPicker.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QTimer>
#include <QSlider>
#include <QTextCursor>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// The preview strip is this many pixels wide whatever the length of the text, so each redraw fills
// a picture of about 5 MB at the usual height of 80.
constexpr int PreviewWidth = 16383;
constexpr qint32 White = 0xFFFFFF;

// Takes the last three characters, not what follows a dot; "news1.rtf" gives "RTF". The callers
// compare with upper-case names.
QString upperKind(const QString& name) { return name.right(3).toUpper(); }

// Turns a stored colour number into a QColor; the mask keeps each part within the 0 to 255 that
// QColor accepts.
QColor colourOf(qint32 bgr)
{
    const auto c = InfoLineBackground::SplitRGB(bgr);
    return QColor(c.red & 255, c.green & 255, c.blue & 255);
}

QPushButton* button(const QString& caption, QWidget* parent) { return new QPushButton(caption, parent); }

}

frmEditRTFNews::frmEditRTFNews()
{
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QLatin1String(WindowName));
    setWindowTitle(QStringLiteral("Edit RTF Info Line"));
    setWindowFlag(Qt::Tool);
    // The controls must exist before connectHandlers, and the values that build sets do not run
    // the handlers because nothing is connected yet.
    build();
    m_fetch = new RssFetch(this);
    connectHandlers();
}

namespace {

// The preview strips change their height with the line's Height box inside a
// holder of their first height, so that the controls around them stay where
// the operator's pointer is.
QScrollArea* stripHolder(QWidget* strip, QWidget* parent)
{
    auto* holder = new QScrollArea(parent);
    holder->setFrameShape(QFrame::NoFrame);
    holder->setWidget(strip);
    // The strip keeps the size its owner gives it; when it grows taller than the holder, the
    // holder scrolls instead of pushing the layout apart.
    holder->setWidgetResizable(false);
    holder->setFixedHeight(84);
    return holder;
}

}

// Creates the controls first and lays them out afterwards. The texts given to the hidden labels
// matter, since later code reads them as numbers: "0" stands there until openForLine fills in the
// line's own values.
void frmEditRTFNews::build()
{
    File1 = new QListWidget(this);
    lblPath = new QLabel(this);
    Label9 = new QLabel(QStringLiteral("File Name"), this);
    Label9->setStyleSheet(QStringLiteral("color: red"));
    RichTextBox1 = new RichTextBox(this);
    RichTextBox1->setFixedHeight(169);
    // A child of the rich text box, so that it can lie over it in single-line mode;
    // chkUnicode_Click sizes and shows it.
    txtUNICODE = new QLineEdit(RichTextBox1);
    txtUNICODE->hide();
    chkUnicode = new QCheckBox(QStringLiteral("Use UTF"), this);
    chkUnicode->hide();
    chkUnicode->setEnabled(false);
    lblutfcolor = new QLabel(QStringLiteral("0"), this);
    lblutfcolor->hide();
    fraFormat = new QFrame(this);
    cmbFont = new QComboBox(fraFormat);
    cmbFont->setEditable(true);
    cmbFont->setEditText(QStringLiteral("Font"));
    Slider1 = new QSlider(Qt::Horizontal, fraFormat);
    Slider1->setRange(4, 72);
    Slider1->setPageStep(4);
    lblFontSize = new QLabel(fraFormat);
    Command5 = button(QStringLiteral("B"), fraFormat);
    Command4 = button(QStringLiteral("I"), fraFormat);
    Command3 = button(QStringLiteral("U"), fraFormat);
    Command6 = button(QStringLiteral("Colour"), fraFormat);
    Command9 = button(QStringLiteral("Highlight"), fraFormat);
    Command8 = button(QStringLiteral("Insert Pic"), fraFormat);
    auto* format = new QHBoxLayout(fraFormat);
    for (QWidget* w : std::initializer_list<QWidget*> {
             cmbFont, Slider1, lblFontSize, Command5, Command4, Command3, Command6, Command9, Command8 })
        format->addWidget(w);

    txtTop = new QLineEdit(this);
    txtHeight = new QLineEdit(this);
    txtSpeed = new QLineEdit(this);
    txtTransInfo = new QLineEdit(this);
    txtTransInfo->setMaxLength(3);
    txtURL = new QLineEdit(this);
    Command13 = button(QStringLiteral("Update"), this);
    lblBackColor = new QLabel(QStringLiteral("0"), this);
    lblBackColor->hide();
    Check2 = new QCheckBox(QStringLiteral("Transparent Background"), this);
    Check2->hide();
    lblEndPoint = new QLabel(QStringLiteral("000"), this);
    lblStatus = new QLabel(this);
    lblStatus->setStyleSheet(QStringLiteral("color: red"));

    // A fixed opening of 649 pixels onto the much wider strip. The strip label is its child and is
    // moved left or right beneath it, which is how the end point is found.
    Picture1 = new QFrame(this);
    Picture1->setFixedSize(649, 81);
    picRTFPreview = new QLabel(Picture1);
    previewPicture = QImage(PreviewWidth, 80, QImage::Format_RGB32);
    previewPicture.fill(Qt::black);
    picRTFPreview->setGeometry(0, 0, PreviewWidth, 80);
    cmdClearEndPoint = button(QStringLiteral("Clear"), this);
    cmdSetEndPoint = button(QStringLiteral("Set"), this);
    // The order must match the steps array in connectHandlers, which is paired with these buttons
    // by index.
    const char* const arrows[] = { "<< 600", "600 >>", "< 100", "100 >", "< 10", "10 >" };
    for (size_t i = 0; i < UpDown.size(); ++i)
        UpDown[i] = button(QLatin1String(arrows[i]), this);

    const char* const kinds[] = { "Color Gradient", "Use  Newsbar.jpg", "Use InfoBarPNG" };
    for (size_t i = 0; i < optBackground.size(); ++i)
        optBackground[i] = new QRadioButton(QLatin1String(kinds[i]), this);
    optBackground[2]->setToolTip(
        QStringLiteral("Background will use series of PNG files from \\Skins\\InfoBarPNG1-4 Folder"));
    Picture0001 = new QLabel(this);
    Picture0002 = new QLabel(this);
    for (QLabel* swatch : { Picture0001, Picture0002 }) {
        swatch->setFixedSize(24, 24);
        swatch->setAutoFillBackground(true);
    }
    lblBGCol = new QLabel(QStringLiteral("0"), this);
    lblBGColTo = new QLabel(QStringLiteral("0"), this);
    lblBGCol->hide();
    lblBGColTo->hide();
    cmdBGCol = button(QStringLiteral("From"), this);
    cmdBGColTo = button(QStringLiteral("To"), this);
    cmdRefreshGradient = button(QStringLiteral("Re Draw"), this);
    PictureSave = new QLabel(this);

    Command15 = button(QStringLiteral("Make New"), this);
    Command1 = button(QStringLiteral("&Save"), this);
    Command1->setEnabled(false);
    Command11 = button(QStringLiteral("Save &As"), this);
    // As the default button, Save As is what the Enter key triggers from the one-line boxes of
    // this window.
    Command11->setDefault(true);
    Command2 = button(QStringLiteral("E&xit"), this);
    cmdDelete = button(QStringLiteral("Delete"), this);
    cmdDelete->setEnabled(false);
    Command12 = button(QStringLiteral("Refresh"), this);
    Command14 = button(QStringLiteral("Show Folder"), this);

    auto* grid = new QGridLayout(this);
    auto* hint = new QLabel(QStringLiteral("Do not use 'Enter' key"), this);
    hint->setStyleSheet(QStringLiteral("color: green"));
    grid->addWidget(File1, 0, 0, 4, 1);
    grid->addWidget(hint, 4, 0);
    grid->addWidget(new QLabel(QStringLiteral("Path:"), this), 5, 0);
    grid->addWidget(lblPath, 6, 0);
    grid->addWidget(Label9, 0, 1, 1, 4);
    grid->addWidget(fraFormat, 1, 1, 1, 4);
    grid->addWidget(RichTextBox1, 2, 1, 1, 4);
    grid->addWidget(stripHolder(Picture1, this), 3, 1, 1, 4);
    auto* endPoint = new QHBoxLayout;
    endPoint->addWidget(new QLabel(QStringLiteral("End Point :"), this));
    endPoint->addWidget(lblEndPoint);
    for (QWidget* w : std::initializer_list<QWidget*> { cmdClearEndPoint, UpDown[0], UpDown[1], UpDown[2],
             UpDown[3], UpDown[4], UpDown[5], cmdSetEndPoint })
        endPoint->addWidget(w);
    grid->addLayout(endPoint, 4, 1, 1, 4);
    auto* place = new QGridLayout;
    const std::pair<const char*, QLineEdit*> boxes[]
        = { { "Top :", txtTop }, { "Height :", txtHeight }, { "Speed :", txtSpeed },
              { "Background Transparency : (1-255)", txtTransInfo } };
    int row = 0;
    for (const auto& [caption, edit] : boxes) {
        place->addWidget(new QLabel(QLatin1String(caption), this), row, 0);
        place->addWidget(edit, row++, 1);
    }
    place->addWidget(new QLabel(QStringLiteral("(0-BASE_HEIGHT)"), this), 0, 2);
    // A feed's address is long: its box runs on under the short number boxes.
    place->addWidget(new QLabel(QStringLiteral("RSS Feed URL:"), this), row, 0);
    txtURL->setMinimumWidth(240);
    place->addWidget(txtURL, row, 1, 1, 2);
    place->addWidget(Command13, row, 3);
    grid->addLayout(place, 5, 1, 2, 2);
    auto* background = new QGridLayout;
    background->addWidget(new QLabel(QStringLiteral("Background :"), this), 0, 0);
    for (int i = 0; i < 3; ++i)
        background->addWidget(optBackground[size_t(i)], 0, i + 1);
    background->addWidget(cmdBGCol, 1, 0);
    background->addWidget(Picture0001, 1, 1);
    background->addWidget(cmdBGColTo, 1, 2);
    background->addWidget(Picture0002, 1, 3);
    background->addWidget(cmdRefreshGradient, 1, 4);
    grid->addLayout(background, 5, 3, 2, 2);
    PictureSave->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    grid->addWidget(stripHolder(PictureSave, this), 7, 0, 1, 5);
    grid->addWidget(lblStatus, 8, 0, 1, 2);
    auto* buttons = new QHBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*> {
             Command15, Command1, Command11, cmdDelete, Command12, Command14, Command2 })
        buttons->addWidget(w);
    grid->addLayout(buttons, 8, 2, 1, 3);
}

// Routes the signals through ErrorTrap under one title. Some handlers are reached by the
// operator's action alone and others also by values set in code; openForLine and loadMessage
// depend on which is which.
void frmEditRTFNews::connectHandlers()
{
    const QString trap = QStringLiteral("Error in news line editor");
    auto click = [&](QPushButton* b, void (frmEditRTFNews::*handler)()) {
        // The inner lambda copies the handler, because it runs long after this local helper is
        // gone.
        ErrorTrap::connect(b, &QPushButton::clicked, this, trap, [this, handler] { (this->*handler)(); });
    };
    click(Command1, &frmEditRTFNews::Command1_Click);
    click(Command11, &frmEditRTFNews::Command11_Click);
    click(Command2, &frmEditRTFNews::reject);
    click(cmdDelete, &frmEditRTFNews::cmdDelete_Click);
    click(Command12, &frmEditRTFNews::Command12_Click);
    click(Command14, &frmEditRTFNews::Command14_Click);
    click(Command15, &frmEditRTFNews::Command15_Click);
    click(Command5, &frmEditRTFNews::Command5_Click);
    click(Command4, &frmEditRTFNews::Command4_Click);
    click(Command3, &frmEditRTFNews::Command3_Click);
    click(Command6, &frmEditRTFNews::Command6_Click);
    click(Command9, &frmEditRTFNews::Command9_Click);
    click(Command8, &frmEditRTFNews::Command8_Click);
    click(cmdClearEndPoint, &frmEditRTFNews::cmdClearEndPoint_Click);
    click(cmdSetEndPoint, &frmEditRTFNews::cmdSetEndPoint_Click);
    click(cmdBGCol, &frmEditRTFNews::cmdBGCol_Click);
    click(cmdBGColTo, &frmEditRTFNews::cmdBGColTo_Click);
    click(cmdRefreshGradient, &frmEditRTFNews::RefreshSamples);
    click(Command13, &frmEditRTFNews::Command13_Click);
    const int steps[] = { -600, 600, -100, 100, -10, 10 };
    // Each button keeps its own copy of its step in pixels.
    for (size_t i = 0; i < UpDown.size(); ++i)
        ErrorTrap::connect(
            UpDown[i], &QPushButton::clicked, this, trap, [this, step = steps[i]] { nudge(step); });
    for (int i = 0; i < 3; ++i)
        ErrorTrap::connect(optBackground[size_t(i)], &QRadioButton::toggled, this, trap, [this, i](bool on) {
            // Choosing a background toggles two radio buttons, the old one off and the new one on;
            // acting on the second alone runs Option_Click once.
            if (on) Option_Click(i);
        });
    // itemClicked comes from the mouse and not from setCurrentRow, so code that selects a row must
    // call File1_Click itself.
    ErrorTrap::connect(File1, &QListWidget::itemClicked, this, trap, [this] { File1_Click(); });
    // textActivated is the operator's choice; setEditText, as frmMakeInfoLine uses it, does not
    // reach cmbFont_Click.
    ErrorTrap::connect(cmbFont, &QComboBox::textActivated, this, trap, [this] { cmbFont_Click(); });
    ErrorTrap::connect(Slider1, &QSlider::valueChanged, this, trap, [this] { Slider1_Change(); });
    ErrorTrap::connect(chkUnicode, &QCheckBox::toggled, this, trap, [this] { chkUnicode_Click(); });
    ErrorTrap::connect(txtUNICODE, &QLineEdit::textChanged, this, trap, [this] { txtUNICODE_Change(); });
    ErrorTrap::connect(txtHeight, &QLineEdit::textChanged, this, trap, [this] { txtHeight_Change(); });
    // The strip follows the typing after a pause, so that the operator sees
    // where the message ends; a redraw per key would hold up the typing.
    m_previewRedraw = new QTimer(this);
    m_previewRedraw->setSingleShot(true);
    m_previewRedraw->setInterval(300);
    ErrorTrap::connect(m_previewRedraw, &QTimer::timeout, this, trap, [this] { RTF_TO_PIC(); });
    // Starting a running single-shot timer begins its 300 ms anew, so steady typing keeps putting
    // the redraw off until the pause.
    connect(RichTextBox1, &QTextEdit::textChanged, m_previewRedraw, qOverload<>(&QTimer::start));
}

// Fits the window to the edition and gives savePicture its first size. It has to run before
// openForLine, because RefreshSamples takes the width of the gradient from the picture already
// there.
void frmEditRTFNews::Form_Load()
{
    const bool rss = App.EditionNews || App.EditionVideo || App.EditionNewsPro;
    txtURL->setVisible(rss);
    Command13->setVisible(rss);
    if (App.EditionMovie || App.EditionLive) optBackground[2]->hide();
    savePicture = QImage(App.Resolution > 0 ? App.Resolution : 800, Picture1->height(), QImage::Format_RGB32);
    RichTextBox1->setBackColor(White);
    // The count is held at zero or more, since a negative length would make mid return the whole
    // list.
    for (const QString& name : FontNames.mid(0, qMax(0, int(FontCount))))
        cmbFont->addItem(name);
    cmbFont->model()->sort(0);
    if (const frmNewsRelevant* settings
        = Forms::find<frmNewsRelevant>(QLatin1String(frmNewsRelevant::WindowName)))
        if (settings->CurrRTF >= 1 && settings->CurrRTF <= 4) m_line = settings->CurrRTF;
}

// Every control of the line is filled anew, so that an editor reopened for
// another line never carries the first line's values into the second's keys.
void frmEditRTFNews::openForLine(int line)
{
    const InfoLineFields f = infoLineFields(line);
    m_line = line;
    txtURL->setText(f.RSSsite);
    lblBGCol->setText(f.MsgBGCol.isEmpty() ? QStringLiteral("0") : f.MsgBGCol);
    lblBGColTo->setText(f.MsgBGColto.isEmpty() ? QStringLiteral("0") : f.MsgBGColto);
    ControlColor::setBackColor(Picture0001, qint32(Vb::Val(lblBGCol->text())));
    ControlColor::setBackColor(Picture0002, qint32(Vb::Val(lblBGColTo->text())));
    // Kinds 1 and 2 are taken as stored; any other number falls back to the gradient, which also
    // keeps the index within the three buttons.
    const int kind = f.ShowNewsbar == 1 || f.ShowNewsbar == 2 ? f.ShowNewsbar : 0;
    // Setting a button that is already checked emits no signal, so Option_Click is then called
    // directly. Otherwise the toggled handler calls it.
    if (optBackground[size_t(kind)]->isChecked())
        Option_Click(kind);
    else
        optBackground[size_t(kind)]->setChecked(true);

    const QString back = f.RTFNEWSCOLOR.isEmpty() ? QStringLiteral("0") : f.RTFNEWSCOLOR;
    RichTextBox1->setBackColor(qint32(Vb::Val(back)));
    lblBackColor->setText(back);
    Check2->setChecked(back == u"1048592");
    lblEndPoint->setText(f.ENDPOINTRTF);
    txtTop->setText(QString::number(f.Top));
    // Setting the text runs txtHeight_Change when it differs from the old one, so the strip has
    // its new height before the two drawings below.
    txtHeight->setText(QString::number(f.Height));
    txtSpeed->setText(QString::number(f.Speed));
    txtTransInfo->setText(QString::number(f.Trans));
    lblPath->setText(folder());
    RefreshSamples();
    RTF_TO_PIC();
    // No message of the line is loaded until the list's first one is.
    FileNameToSaveAs.clear();
    Label9->setText(QStringLiteral("File Name"));
    Command1->setEnabled(false);
    cmdDelete->setEnabled(false);
    refreshList();
    // With no message there is nothing to edit or save. The text box and Update stay off until
    // frmMakeInfoLine names a new message or a line with messages is opened.
    const bool empty = File1->count() == 0;
    RichTextBox1->setEnabled(!empty);
    Command13->setEnabled(!empty);
    if (!empty) {
        File1->setCurrentRow(0);
        File1_Click();
    }
}

QString frmEditRTFNews::folder() const { return InfoLineMessage::folderOf(m_line); }

QString frmEditRTFNews::messagePath(const QString& name) const { return folder() + QLatin1Char('\\') + name; }

bool frmEditRTFNews::isHeadline(const QString& name) const { return upperKind(name) == u"RSS"; }

void frmEditRTFNews::refreshList()
{
    File1->clear();
    // The names are read from disk anew. Clearing the list drops the current row, so handlers that
    // need one check for null.
    File1->addItems(InfoLineMessage::namesIn(folder(), QLatin1String(InfoLineMessage::EditorPattern)));
}

// Loads the chosen message, then its end point, then draws the preview. When loading fails, the
// end point and preview steps are skipped and Delete is enabled, so that the operator can remove
// the unreadable file.
void frmEditRTFNews::File1_Click()
{
    if (!File1->currentItem()) return;
    const QString name = File1->currentItem()->text();
    try {
        loadMessage(name);
    } catch (...) {
        SharedHelpers::ShowMessage(
            QStringLiteral("Invalid RSS file... Update RSS again or delete this file"));
        cmdDelete->setEnabled(true);
        return;
    }
    Command1->setEnabled(true);
    cmdDelete->setEnabled(true);
    // The message's own end point takes the place of the line's value that openForLine put in the
    // label.
    lblEndPoint->setText(InfoLineMessage::readEndPointText(messagePath(name)));
    // Drawn at once; this also stops the timer that loading the text has started.
    RTF_TO_PIC();
}

// Chooses the reader by the kind of file: rich text, a single line with its font file, or a
// headline. The name is set before reading, so even after a failure FileNameToSaveAs and the label
// show the message that was tried.
void frmEditRTFNews::loadMessage(const QString& name)
{
    FileNameToSaveAs = name;
    Label9->setText(name);
    const QString path = messagePath(name);
    const QString kind = upperKind(name);
    if (kind == u"RTF") {
        RichTextBox1->setTextRTF(RichText::readFile(path));
        // Unchecking hides the single-line box through chkUnicode_Click and uncovers the rich
        // text.
        chkUnicode->setChecked(false);
    } else if (kind == u"UTF") {
        QString text;
        if (!InfoLineMessage::readSingleLine(path, text)) return;
        // A changed text reaches the rich text box through txtUNICODE_Change, and the preview is
        // drawn from there.
        txtUNICODE->setText(text);
        QString isUtf;
        ProfileFile::getString(InfoLineMessage::fontFilePath(path), QStringLiteral("General"),
            QStringLiteral("IsUTF"), 8, &isUtf);
        chkUnicode->setChecked(Vb::Val(isUtf) != 0);
        // Starts out with the editor's present font, colour, size and weight, which stand wherever
        // readFont leaves a field untouched.
        InfoLineMessage::SingleLineFont font { txtUNICODE->font().family(),
            qint32(Vb::Val(lblutfcolor->text())), Slider1->value(), txtUNICODE->font().bold() };
        InfoLineMessage::readFont(path, font);
        QFont face = txtUNICODE->font();
        face.setFamily(font.name);
        face.setBold(font.bold);
        txtUNICODE->setFont(face);
        lblutfcolor->setText(QString::number(font.colour));
        // A size of zero or less leaves the slider alone; the slider holds others within its
        // range, so 100 becomes 72.
        if (font.size > 0) Slider1->setValue(font.size);
        // Called directly because the slider emits nothing when its value is unchanged, and the
        // loaded text would then miss its font and colour.
        Slider1_Change();
    } else if (kind == u"RSS") {
        QString text;
        // Ends in the catch of File1_Click, which shows the message about an invalid RSS file.
        if (!InfoLineMessage::readHeadline(path, text)) raiseError(Err::PathFileAccess);
        RichTextBox1->setPlainText(text);
        QTextCharFormat format;
        format.setForeground(Qt::white);
        format.setFontPointSize(20);
        format.setFontFamilies({ QStringLiteral("Arial Unicode MS") });
        // A cursor of its own formats the whole document without moving the operator's caret or
        // selection. The format serves the display: save does not write the text of a headline.
        QTextCursor all(RichTextBox1->document());
        all.select(QTextCursor::Document);
        all.mergeCharFormat(format);
        fraFormat->hide();
        m_headlineLoaded = true;
    }
}

void frmEditRTFNews::chkUnicode_Click()
{
    // Fitted at each toggle, since no layout manages this box and the rich text box may have
    // changed its width with the window.
    txtUNICODE->setGeometry(0, 0, RichTextBox1->width(), RichTextBox1->height());
    txtUNICODE->setVisible(chkUnicode->isChecked());
}

// The rich text box keeps a copy of the single line, so the preview has one source in both modes.
void frmEditRTFNews::txtUNICODE_Change() { RichTextBox1->setPlainText(txtUNICODE->text()); }

// Single-line mode: the whole text in the single-line box's font and colour.
void frmEditRTFNews::formatWholeText()
{
    QTextCharFormat format;
    format.setFontPointSize(Slider1->value());
    format.setFontFamilies({ txtUNICODE->font().family() });
    format.setForeground(colourOf(qint32(Vb::Val(lblutfcolor->text()))));
    format.setFontWeight(txtUNICODE->font().bold() ? QFont::Bold : QFont::Normal);
    QTextCursor all(RichTextBox1->document());
    all.select(QTextCursor::Document);
    all.mergeCharFormat(format);
    // The size also goes into the box's own font, because save reads the point size from there and
    // not from the slider.
    QFont face = txtUNICODE->font();
    face.setPointSize(Slider1->value());
    txtUNICODE->setFont(face);
}

void frmEditRTFNews::Slider1_Change()
{
    QTextCharFormat format;
    format.setFontPointSize(Slider1->value());
    RichTextBox1->textCursor().mergeCharFormat(format);
    lblFontSize->setText(QString::number(Slider1->value()));
    // In single-line mode the size holds for the whole text, not for the selection.
    if (chkUnicode->isChecked()) formatWholeText();
}

void frmEditRTFNews::cmbFont_Click()
{
    QTextCharFormat format;
    format.setFontFamilies({ cmbFont->currentText() });
    RichTextBox1->textCursor().mergeCharFormat(format);
    // The single-line box takes the family too, as formatWholeText and save read it from there.
    QFont face = txtUNICODE->font();
    face.setFamily(cmbFont->currentText());
    txtUNICODE->setFont(face);
}

// Bold goes off when the whole selection has it and on otherwise, so a mixed selection first
// becomes all bold. In single-line mode the box's own weight is flipped and laid over the whole
// text, which overrides what was done to the selection.
void frmEditRTFNews::Command5_Click()
{
    QTextCharFormat format;
    format.setFontWeight(
        wholeSelectionHas([](const QTextCharFormat& f) { return f.fontWeight() >= QFont::Bold; })
            ? QFont::Normal
            : QFont::Bold);
    RichTextBox1->textCursor().mergeCharFormat(format);
    if (chkUnicode->isChecked()) {
        QFont face = txtUNICODE->font();
        face.setBold(!face.bold());
        txtUNICODE->setFont(face);
        formatWholeText();
    }
}

void frmEditRTFNews::Command4_Click()
{
    QTextCharFormat format;
    format.setFontItalic(!wholeSelectionHas([](const QTextCharFormat& f) { return f.fontItalic(); }));
    RichTextBox1->textCursor().mergeCharFormat(format);
}

void frmEditRTFNews::Command3_Click()
{
    QTextCharFormat format;
    format.setFontUnderline(!wholeSelectionHas([](const QTextCharFormat& f) { return f.fontUnderline(); }));
    RichTextBox1->textCursor().mergeCharFormat(format);
}

// An attribute counts as set only when every selected character has it
// (without a selection: the character at the caret).
bool frmEditRTFNews::wholeSelectionHas(const std::function<bool(const QTextCharFormat&)>& has) const
{
    const QTextCursor selection = RichTextBox1->textCursor();
    if (!selection.hasSelection()) return has(selection.charFormat());
    QTextCursor probe(RichTextBox1->document());
    // charFormat describes the character before the cursor, so the probe begins one past the
    // start. A selection from 3 to 5 is tested at 4 and 5, which covers the characters at 3 and 4.
    // The separate cursor leaves the selection as it is.
    for (int at = selection.selectionStart() + 1; at <= selection.selectionEnd(); ++at) {
        probe.setPosition(at);
        if (!has(probe.charFormat())) return false;
    }
    return true;
}

void frmEditRTFNews::Command6_Click()
{
    // The request lies in shared variables, so target, label and mode must be set before
    // showPicker. The label is the one from which formatWholeText and save take the text colour.
    ColorPickRequest::PickerTarget = RichTextBox1;
    ColorPickRequest::PickerLabel = lblutfcolor;
    ColorPickRequest::PickerMode = QStringLiteral("FCOLORRTF");
    frmColorPicker::showPicker();
}

void frmEditRTFNews::Command9_Click()
{
    ColorPickRequest::PickerTarget = RichTextBox1;
    ColorPickRequest::PickerMode = QStringLiteral("HILITE");
    frmColorPicker::showPicker();
}

void frmEditRTFNews::Command8_Click()
{
    SharedHelpers::ShowBrowse(
        QStringLiteral("Select Graphic File"), QStringLiteral("*.jpg;*.bmp"), QStringLiteral("3"));
}

// The picture goes in at the caret.
void frmEditRTFNews::CD3(const QString& path)
{
    QImage picture(WinPath::toLocal(path));
    // A file that cannot be read as a picture raises an error before the text is touched.
    if (picture.isNull()) raiseError(Err::FileNotFound);
    RichTextBox1->textCursor().insertImage(picture);
}

// Draws the rich text document on the stored background colour into a new picture of the strip's
// present height. The picture is one pixel lower than the frame, 80 for the usual 81, and at least
// one pixel high so that it is never empty.
void frmEditRTFNews::RTF_TO_PIC()
{
    previewPicture = QImage(PreviewWidth, qMax(1, Picture1->height() - 1), QImage::Format_RGB32);
    InfoLineBackground::RTF_TO_PIC(
        *RichTextBox1->document(), previewPicture, qint32(Vb::Val(lblBackColor->text())));
    picRTFPreview->setPixmap(QPixmap::fromImage(previewPicture));
    // The label must take the full size of the picture, or the part beyond its old size would stay
    // cut off.
    picRTFPreview->resize(previewPicture.size());
    // This drawing already shows the latest text, so a waiting redraw would be wasted.
    m_previewRedraw->stop();
}

// Brings the strip back to its start on a new drawing. The label with the end point keeps its
// value until Set is pressed.
void frmEditRTFNews::cmdClearEndPoint_Click()
{
    RTF_TO_PIC();
    m_previewLeft = 0;
    picRTFPreview->move(0, 0);
}

// Adds up the steps of the arrow buttons as the strip's left edge. Twice "<< 600" and once "10 >"
// give -1190; negative values mean that the strip has moved left to uncover its later part.
void frmEditRTFNews::nudge(int pixels)
{
    m_previewLeft += pixels;
    picRTFPreview->move(m_previewLeft, 0);
}

// The end point is the strip's left offset, hence a negative number once the operator has moved to
// the end of the text. Command1_Click relies on that sign.
void frmEditRTFNews::cmdSetEndPoint_Click() { lblEndPoint->setText(QString::number(m_previewLeft)); }

void frmEditRTFNews::showSavePicture()
{
    PictureSave->setPixmap(QPixmap::fromImage(savePicture));
    PictureSave->resize(savePicture.size());
}

// Redraws the gradient from the two hidden colour labels at the strip's present height. The width
// is carried over from the old picture: the one set by Form_Load, or that of the bar picture once
// Option_Click has loaded one. An error here is ignored, so it does not hold up the editing.
void frmEditRTFNews::RefreshSamples()
{
    ErrorTrap::ignore(QStringLiteral("GRADIENT"), [this] {
        savePicture = QImage(savePicture.width(), Picture1->height(), QImage::Format_RGB32);
        InfoLineBackground::DrawGradient(
            savePicture, qint32(Vb::Val(lblBGCol->text())), qint32(Vb::Val(lblBGColTo->text())));
        showSavePicture();
    });
}

void frmEditRTFNews::Option_Click(int kind)
{
    // Recorded before the picture is loaded, because save and txtHeight_Change go by this value.
    // Kind 2 needs no more than that and leaves the sample picture as it is.
    m_backgroundKind = kind;
    if (kind == 0) {
        RefreshSamples();
    } else if (kind == 1) {
        QImage bar(WinPath::toLocal(App.DataFolder + QStringLiteral("\\skins\\newsbar%1.bmp").arg(m_line)));
        if (bar.isNull()) {
            SharedHelpers::ShowMessage(QStringLiteral("Skin files missing... Install the software again"));
            return;
        }
        savePicture = bar.convertToFormat(QImage::Format_RGB32);
        showSavePicture();
    }
}

void frmEditRTFNews::cmdBGCol_Click()
{
    // The picker is given the colour swatch and the hidden label behind it. This handler draws no
    // gradient itself; "Re Draw" does so, and save does it again for kind 0.
    ColorPickRequest::PickerTarget = Picture0001;
    ColorPickRequest::PickerLabel = lblBGCol;
    ColorPickRequest::PickerMode = QStringLiteral("BGCOLOR");
    frmColorPicker::showPicker();
}

void frmEditRTFNews::cmdBGColTo_Click()
{
    ColorPickRequest::PickerTarget = Picture0002;
    ColorPickRequest::PickerLabel = lblBGColTo;
    ColorPickRequest::PickerMode = QStringLiteral("BGCOLOR");
    frmColorPicker::showPicker();
}

void frmEditRTFNews::txtHeight_Change()
{
    const double typed = Vb::Val(txtHeight->text());
    // An empty box or text without a number counts as zero and leaves the strip as it was, so the
    // operator can clear the box and type anew.
    if (typed <= 0) return;
    // The box keeps what was typed; the pictures stop at the output's height,
    // so a slip of the finger cannot ask for a picture of hundreds of megabytes.
    const int tallest = App.ScaleY > 0 ? int(App.ScaleY * 600) : 1080;
    Picture1->setFixedHeight(int(qMin(typed, double(tallest))));
    // The other kinds show no drawn gradient, so their picture stays. The text strip takes the new
    // height at the next RTF_TO_PIC.
    if (m_backgroundKind == 0) RefreshSamples();
}

// Checks the end point, saves under an error trap and reads the list again. Save As comes through
// here too, after SaveFilex has set the name.
void frmEditRTFNews::Command1_Click()
{
    lblStatus->clear();
    // Upper case is needed by save, which looks for ".RTF" with regard to case when it makes the
    // single-line name.
    FileNameToSaveAs = FileNameToSaveAs.toUpper();
    // The name the message is saved under decides whether it is a headline.
    const bool headline = isHeadline(FileNameToSaveAs);
    // A usable end point is negative; the starting "000" or a strip still at 0 is refused.
    // Headlines are let through without one.
    if (!headline && Vb::Val(lblEndPoint->text()) >= 0) {
        SharedHelpers::ShowMessage(QStringLiteral("Please set the End Point"));
        return;
    }
    ErrorTrap::show(QStringLiteral("Error when Saving the Message"), [&] {
        save();
        // Inside the trapped block, so that an error raised by save skips the success text.
        lblStatus->setText(QStringLiteral("Done Saving..."));
    });
    refreshList();
}

// Writes the message, the gradient, the line's settings and the end point, in that order. A
// headline's text is not written back; its settings and end point still are. An error on the way
// leaves the earlier steps on disk.
void frmEditRTFNews::save()
{
    // The name is checked before a path is made of it, so a refused name leaves nothing written.
    SafeFileName::require(FileNameToSaveAs);
    const QString path = messagePath(FileNameToSaveAs);
    if (!isHeadline(FileNameToSaveAs)) {
        if (chkUnicode->isChecked()) {
            // In single-line mode NEWS1.RTF is written as NEWS1.UTF; a name that already ends in
            // .UTF stays as it is.
            const QString single = QString(path).replace(QStringLiteral(".RTF"), QStringLiteral(".UTF"));
            InfoLineMessage::writeSingleLine(single, txtUNICODE->text(),
                { txtUNICODE->font().family(), qint32(Vb::Val(lblutfcolor->text())),
                    txtUNICODE->font().pointSize(), txtUNICODE->font().bold() });
        } else {
            NewsTextFiles::writeWhole(path, RichText::toRtf(*RichTextBox1->document()));
        }
    }
    // The gradient is drawn once more from the present labels, so the saved picture matches the
    // colours saved below even if "Re Draw" was not pressed. The other kinds leave the stored
    // gradient alone.
    if (m_backgroundKind == 0) {
        RefreshSamples();
        InfoLineBackground::saveGradient(m_line, savePicture);
    }
    InfoLineEdit edit { lblBackColor->text(), lblEndPoint->text(), txtTop->text(), txtHeight->text(),
        txtSpeed->text(), txtTransInfo->text(), m_backgroundKind, lblBGCol->text(), lblBGColTo->text(),
        txtURL->text() };
    writeInfoLineSettings(m_line, edit);
    // Read back after the call, so the box shows the transparency as writeInfoLineSettings left
    // it.
    txtTransInfo->setText(edit.trans);
    InfoLineMessage::writeEndPoint(path, lblEndPoint->text());
}

// The old headlines stay until new ones have arrived.
void frmEditRTFNews::Command13_Click()
{
    QString error;
    const QUrl url = RssHeadlines::requestUrl(Settings.news.RssRelayAddress, txtURL->text(), &error);
    // An empty URL is the sign of failure, and error then holds the text for the operator.
    if (url.isEmpty()) {
        SharedHelpers::ShowMessage(error);
        return;
    }
    lblStatus->setText(QStringLiteral("Fetching headlines..."));
    // The reply comes later, when the editor may already show another line. Folder and line are
    // therefore fixed now: the headlines go to the line that asked for them, and the list is read
    // again only if that line is still open.
    m_fetch->get(url, [this, target = folder(), line = m_line](const RssFetch::Reply& reply) {
        lblStatus->clear();
        if (!reply.ok) {
            SharedHelpers::ShowMessage(QStringLiteral("The feed could not be read: ") + reply.error);
            return;
        }
        const QStringList titles
            = RssHeadlines::titlesOf(reply.body, RssHeadlines::charsetOf(reply.contentType));
        // Returns before replaceHeadlines, which would otherwise remove the old headlines and put
        // none in their place.
        if (titles.isEmpty()) {
            SharedHelpers::ShowMessage(QStringLiteral("The feed holds no headlines"));
            return;
        }
        RssHeadlines::replaceHeadlines(target, titles);
        if (line == m_line) refreshList();
        lblStatus->setText(QStringLiteral("%1 headlines").arg(titles.size()));
    });
}

void frmEditRTFNews::Command11_Click()
{
    SharedHelpers::ShowInputBox(QStringLiteral("File Name"),
        QStringLiteral("Enter the File Name to save as :"), QStringLiteral("FN"));
}

// Takes the name for Save As and passes it to Command1_Click. The extension is added when missing:
// "budget" becomes "budget.rtf", then BUDGET.RTF there, while "a.utf" becomes "a.utf.rtf". With
// ErrorTrap aside, an unset end point still stops the save after the name has been taken over.
void frmEditRTFNews::SaveFilex(const QString& name)
{
    if (!name.isEmpty() && !SafeFileName::isBare(name)) {
        SharedHelpers::ShowMessage(QStringLiteral("Enter a file name without a folder"));
        return;
    }
    QString target = name;
    if (!target.isEmpty() && !target.endsWith(QStringLiteral(".RTF"), Qt::CaseInsensitive))
        target += QStringLiteral(".rtf");
    FileNameToSaveAs = target;
    Command1_Click();
    refreshList();
}

void frmEditRTFNews::cmdDelete_Click()
{
    if (!File1->currentItem()) return;
    // Deletes the list's current row, which need not be the message named in FileNameToSaveAs.
    // There is no question to the operator beforehand.
    InfoLineMessage::deleteMessage(messagePath(File1->currentItem()->text()));
    refreshList();
}

void frmEditRTFNews::Command12_Click() { refreshList(); }

void frmEditRTFNews::Command14_Click() { DesktopOpener::open(WinPath::toLocal(lblPath->text())); }

void frmEditRTFNews::Command15_Click() { Forms::show(QLatin1String(frmMakeInfoLine::WindowName)); }

// Asks for the name of a new message. Its hidden UTF box passes each change on to the editor's
// own, so that both agree on the kind of message; the editor is looked up each time because it may
// have been closed.
frmMakeInfoLine::frmMakeInfoLine()
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Make New InfoLine"));
    txtName = new QLineEdit(this);
    chkUnicode = new QCheckBox(QStringLiteral("Use UTF"), this);
    chkUnicode->hide();
    Command1 = new QPushButton(QStringLiteral("OK"), this);
    Command2 = new QPushButton(QStringLiteral("Cancel"), this);
    auto* layout = new QGridLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("File Name : "), this), 0, 0);
    layout->addWidget(txtName, 0, 1, 1, 2);
    layout->addWidget(Command1, 1, 1);
    layout->addWidget(Command2, 1, 2);
    ErrorTrap::connect(
        Command1, &QPushButton::clicked, this, QStringLiteral("New message"), [this] { Command1_Click(); });
    connect(Command2, &QPushButton::clicked, this, &QDialog::close);
    ErrorTrap::connect(chkUnicode, &QCheckBox::toggled, this, QStringLiteral("New message"), [this](bool on) {
        if (auto* editor = Forms::find<frmEditRTFNews>(QLatin1String(frmEditRTFNews::WindowName)))
            editor->chkUnicode->setChecked(on);
    });
}

// Gives the open editor a name and enables its controls; no file is made until Save. Without an
// open editor the window just closes. A name of blanks or one with a folder is refused and the
// window stays open.
void frmMakeInfoLine::Command1_Click()
{
    const QString name = txtName->text();
    if (name.trimmed().isEmpty() || !SafeFileName::isBare(name)) {
        SharedHelpers::ShowMessage(QStringLiteral("Enter File Name"));
        txtName->setFocus();
        return;
    }
    auto* editor = Forms::find<frmEditRTFNews>(QLatin1String(frmEditRTFNews::WindowName));
    if (editor) {
        // The kind of the new message lies in its extension: "news1" becomes "news1.RTF", or
        // "news1.UTF" when the box is checked.
        QString extension = QStringLiteral(".UTF");
        if (!chkUnicode->isChecked()) {
            extension = QStringLiteral(".RTF");
            editor->cmbFont->setEditText(QStringLiteral("Arial"));
            editor->RichTextBox1->setSelColor(White);
        }
        editor->FileNameToSaveAs = name + extension;
        editor->Label9->setText(name + extension);
        editor->lblFontSize->setText(QStringLiteral("4"));
        // These may be off since openForLine found the line empty; without them the new message
        // could not be typed or saved.
        editor->RichTextBox1->setEnabled(true);
        editor->Command13->setEnabled(true);
        editor->Command1->setEnabled(true);
    }
    close();
}
