/*
 * Edits a plain text file or the captions list in a small window, and puts captions on air through
 * the loaded player. The opener fills the text, the window title and editingCaptions; Save chooses
 * its writer by editingCaptions and, for a plain file, takes the path from the title. Form_Load
 * enables the on-air controls by the operator's flag. Presses on the strip come in through
 * eventFilter and go on to Picture13_MouseDown in twips.
 */
#include "frmEditNotepad.h"

#include "Captions.h"
#include "NewsTextFiles.h"
#include "engine/Links.h"
#include "engine/OperatorLink.h"
#include "engine/frmPlay.h"
#include "platform/ErrorTrap.h"
#include "platform/TextFile.h"

#include <QCloseEvent>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

// At 15 twips to the pixel a button is 30 pixels wide and the strip 270. StripTwips must stay nine
// times StripButtonTwips, because the count in Picture13_MouseDown runs up to it and indexes the
// caption tables.
constexpr int StripButtonTwips = 450;
constexpr int StripTwips = 4050;

bool onAir() { return Links::call(&OperatorLink::OnAirFlag) == 1; }

void showCaption(const QString& name, const QString& designation)
{
    // Without a Captions object for the loaded player the request is dropped silently.
    if (Captions* captions = Captions::of(frmPlay::loaded())) captions->ShowCaption(name, designation);
}

}

frmEditNotepad::frmEditNotepad()
{
    // The window deletes itself once closed, so a pointer to it must not be kept past close().
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QLatin1String(WindowName));
    setWindowTitle(QStringLiteral("Edit"));
    setWindowFlag(Qt::WindowStaysOnTopHint);
    Text1 = new QPlainTextEdit(this);
    QFont face(QStringLiteral("Arial"));
    face.setPointSizeF(14.25);
    face.setBold(true);
    Text1->setFont(face);
    Label1 = new QLabel(QStringLiteral("Use 'Enter' key when typing to go to next line"), this);
    Label2 = new QLabel(this);
    Label2->setStyleSheet(QStringLiteral("color: red"));
    Label3 = new QLabel(QStringLiteral("Start with      to hide line"), this);
    Label4 = new QLabel(QStringLiteral("*"), this);
    Label4->setStyleSheet(QStringLiteral("color: red"));
    Label3->hide();
    Label4->hide();
    Command1 = new QPushButton(QStringLiteral("&Save"), this);
    Command2 = new QPushButton(QStringLiteral("E&xit"), this);
    auto* separator = new QFrame(this);
    separator->setFrameShape(QFrame::HLine);
    Picture13 = new QLabel(this);
    Picture13->setFixedSize(StripTwips / 15, 24);
    Picture13->setFrameShape(QFrame::Box);
    Picture13->setText(QStringLiteral(" 1  2  3  4  5  6  7  8  9"));
    // A QLabel has no clicked signal, so presses are caught by the event filter.
    Picture13->installEventFilter(this);
    txtDirectName = new QLineEdit(this);
    txtDirectDes = new QLineEdit(this);
    Command3 = new QPushButton(QStringLiteral("Show"), this);

    auto* grid = new QGridLayout(this);
    grid->addWidget(Label1, 0, 0, 1, 3);
    grid->addWidget(Text1, 1, 0, 1, 3);
    grid->addWidget(Label3, 2, 0);
    grid->addWidget(Label4, 2, 1);
    grid->addWidget(Label2, 3, 0);
    grid->addWidget(Command1, 3, 1);
    grid->addWidget(Command2, 3, 2);
    grid->addWidget(separator, 4, 0, 1, 3);
    grid->addWidget(Picture13, 5, 0, 1, 3);
    grid->addWidget(txtDirectName, 6, 0);
    grid->addWidget(txtDirectDes, 6, 1);
    grid->addWidget(Command3, 6, 2);

    const QString trap = QStringLiteral("Error in text editor");
    ErrorTrap::connect(Command1, &QPushButton::clicked, this, trap, [this] { Command1_Click(); });
    ErrorTrap::connect(Command2, &QPushButton::clicked, this, trap, [this] { Command2_Click(); });
    ErrorTrap::connect(Command3, &QPushButton::clicked, this, trap, [this] { Command3_Click(); });
}

void frmEditNotepad::Form_Load()
{
    // The flag is sampled once here; Picture13_MouseDown asks again at the time of the press.
    const bool live = onAir();
    Command3->setEnabled(live);
    Picture13->setEnabled(live);
}

// The text as typed goes to the file the caption names; the captions list
// keeps the rows after the ones shown, and fields with commas stay whole.
void frmEditNotepad::Command1_Click()
{
    // Cleared first, so that an old "Saved!" does not stand beside a save that fails.
    Label2->clear();
    if (editingCaptions) {
        QList<NewsTextFiles::Caption> captions;
        for (const QString& line : Text1->toPlainText().split(u'\n'))
            captions << NewsTextFiles::parseCaptionLine(line);
        // The ten rows shown stay ten rows: a deleted row is saved empty.
        while (captions.size() < 10)
            captions << NewsTextFiles::Caption {};
        NewsTextFiles::saveCaptions(captions);
    } else {
        NewsTextFiles::writeWhole(windowTitle(), Text1->toPlainText());
    }
    Label2->setText(QStringLiteral("Saved!"));
}

void frmEditNotepad::Command2_Click() { close(); }

// Esc is Exit. Closing is unloading: the dialog's own close would ask reject
// again and keep the window open.
void frmEditNotepad::reject() { close(); }
void frmEditNotepad::closeEvent(QCloseEvent* event) { event->accept(); }

void frmEditNotepad::Command3_Click() { showCaption(txtDirectName->text(), txtDirectDes->text()); }

void frmEditNotepad::Picture13_MouseDown(int x)
{
    if (!onAir() || !Picture13->isEnabled()) return;
    Picture13->setFixedWidth(StripTwips / 15);
    Captions::ReadCaptions();
    // Counts the left edges that lie before x: 450 gives button 1, 451 gives button 2, and
    // anything past 3600 gives 9. At x = 0 no edge lies before it, so the press is ignored.
    int button = 0;
    for (int left = 0; left < StripTwips; left += StripButtonTwips)
        if (left < x) ++button;
    if (button == 0) return;
    const CaptionTables& table = captionTables();
    // Buttons count from 1 and the tables from 0.
    showCaption(table.CaptionNames[size_t(button - 1)], table.CaptionDesignations[size_t(button - 1)]);
}

bool frmEditNotepad::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Picture13 && event->type() == QEvent::MouseButtonPress) {
        // The pixel is cut to a whole number before it becomes twips: pixel 31 gives 465, which is
        // button 2.
        const int x = int(static_cast<QMouseEvent*>(event)->position().x()) * 15;
        ErrorTrap::show(QStringLiteral("Error in caption strip"), [&] { Picture13_MouseDown(x); });
        // The press is used up here; everything else goes on to QDialog.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}
