/*
 * Moves the start of one playlist entry to a typed date and time by putting filler in front of it.
 * Loading notes the grid's current row and splits its start time over the boxes; OK runs
 * passesChecks on the typed text and then fixRow, which measures the gap, changes the playlist and
 * has it recalculated. Row numbers here count from 1, as the grid's cell and setCell take them,
 * while calls on FlexGModel count from 0, hence the r - 1 and r - 2 for the same rows.
 */
#include "frmNewPlayTime.h"

#include "core/Settings.h"
#include "core/StartUp.h"
#include "platform/ErrorTrap.h"
#include "platform/RuntimeError.h"
#include "platform/SharedHelpers.h"
#include "platform/VbValue.h"
#include "playlist/PlaylistGrid.h"
#include "playlist/PlaylistModel.h"
#include "playlist/SessionState.h"
#include "playlist/TimeText.h"
#include "playlist/frmMovieData.h"
#include "ui/Screenshot.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <utility>

using namespace PlaylistGrid;

namespace {

// The longest duration a playlist entry's 16-bit field holds.
constexpr qint64 LongestEntry = 32767;

QLineEdit* box(int length)
{
    auto* edit = new QLineEdit;
    edit->setMaxLength(length);
    return edit;
}

}

frmNewPlayTime::frmNewPlayTime()
{
    Screenshot::attach(this, QStringLiteral("\\QD-newPlayTime"));
    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("Fixed Playtime:")), 0, 0, 1, 5);
    Text4 = box(2);
    Text5 = box(2);
    Text6 = box(4);
    text1 = box(2);
    Text2 = box(2);
    // Each box with the part of the date or time it takes under it.
    int column = 0;
    for (auto [edit, part] : { std::pair { Text4, "DD" }, std::pair { Text5, "MM" }, std::pair { Text6, "YYYY" },
             std::pair { text1, "HH" }, std::pair { Text2, "MM" } }) {
        grid->addWidget(edit, 1, column);
        grid->addWidget(new QLabel(QLatin1String(part)), 2, column++);
    }
    grid->addWidget(new QLabel(QStringLiteral("Video Category for Fillers :")), 3, 0, 1, 5);
    Combo1 = new QComboBox;
    Combo1->setPlaceholderText(QStringLiteral("Select"));
    grid->addWidget(Combo1, 4, 0, 1, 5);
    Command1 = new QPushButton(QStringLiteral("&OK"));
    Command2 = new QPushButton(QStringLiteral("Cancel"));
    grid->addWidget(Command1, 5, 0, 1, 2);
    grid->addWidget(Command2, 5, 3, 1, 2);
    text1->installEventFilter(this);
    Text2->installEventFilter(this);
    // The textEdited signal comes only from typing, not from setText, so filling the boxes in
    // Form_Load does not move the focus.
    ErrorTrap::connect(
        text1, &QLineEdit::textEdited, this, QStringLiteral("Fixed Time"), [this](const QString& t) {
            if (t.size() == 2) Text2->setFocus();
        });
    ErrorTrap::connect(
        Command1, &QPushButton::clicked, this, QStringLiteral("Fixed Time"), [this] { Command1_Click(); });
    ErrorTrap::connect(
        Command2, &QPushButton::clicked, this, QStringLiteral("Fixed Time"), [this] { close(); });
    setWindowFlag(Qt::WindowStaysOnTopHint);
    setWindowFlag(Qt::WindowCloseButtonHint, false);
}

// Selects the whole text when the hours or minutes box gets the focus, so typing replaces it. The
// cast relies on the filter being installed on line edits only.
bool frmNewPlayTime::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn) {
        auto* edit = static_cast<QLineEdit*>(watched);
        // Put off until the event loop runs again, since the mouse press that gave the focus would
        // otherwise clear the selection. With the box as context, the call is dropped if the box
        // is deleted first.
        QTimer::singleShot(0, edit, [edit] { edit->selectAll(); });
    }
    return ModelessDialog::eventFilter(watched, event);
}

void frmNewPlayTime::Form_Load()
{
    // This changes the shared setting itself, not just the list entry below.
    Settings.run.CategoryNames[11] = QStringLiteral("ADS");
    for (int n = 1; n <= 11; ++n)
        Combo1->addItem(QStringLiteral("Category %1 - ").arg(n) + Settings.run.CategoryNames[n]);
    // Without the main window m_row stays 0, and OK then changes nothing.
    frmMovieData* operatorWindow = frmMovieData::loaded();
    if (!operatorWindow) return;
    for (int k = 1; k <= operatorWindow->Combo1->count(); ++k)
        Combo1->addItem(QStringLiteral("Extra Cat %1 - ").arg(k) + operatorWindow->Combo1->itemText(k - 1));

    // The row chosen in the grid is the one fixed; its start fills the boxes.
    m_row = operatorWindow->FlexG->currentIndex().row() + 1;
    // The text is cut by position: day at 0, month at 3, year at 6, hours at 11 and minutes at 14.
    // Seconds are not taken over, and a shorter text leaves the later boxes empty.
    const QString start = Session.FixTimeRowTime;
    Text4->setText(start.mid(0, 2));
    Text5->setText(start.mid(3, 2));
    Text6->setText(start.mid(6, 4));
    text1->setText(start.mid(11, 2));
    Text2->setText(start.mid(14, 2));
    if (m_row >= 1)
        operatorWindow->FlexG->setCurrentIndex(operatorWindow->FlexGModel->index(m_row - 1, Time));
}

// List indexes 0 to 9 become codes 1 to 10. From index 10 on, 90 is added: index 10 gives 100, and
// the first extra category at index 11 gives 101.
int frmNewPlayTime::fillerCode() const
{
    const int i = Combo1->currentIndex();
    if (i < 0) return CategoryCode::DefaultFiller;
    return i < 10 ? i + 1 : i + 90;
}

// Checks each box by itself and stops at the first failure. The day is not compared with the
// length of the month, so a 31 passes here for every month and is left to the parsing in fixRow.
bool frmNewPlayTime::passesChecks()
{
    if (text1->text().isEmpty()) {
        SharedHelpers::ShowMessage(QStringLiteral("Enter Playtime"));
        return false;
    }
    const double hours = Vb::Val(text1->text()), minutes = Vb::Val(Text2->text());
    if (hours > 23 || minutes > 59 || hours < 0 || minutes < 0) {
        SharedHelpers::ShowMessage(QStringLiteral("Enter Valid Playtime"));
        return false;
    }
    // Boxes must be filled to full width, because the text is joined as it stands for parsing; 7
    // hours has to be typed as 07. This refusal shows no message.
    if (text1->text().size() != 2 || Text2->text().size() != 2 || Text4->text().size() != 2
        || Text5->text().size() != 2 || Text6->text().size() != 4)
        return false;
    const double day = Vb::Val(Text4->text());
    if (day < 1 || day > 31) {
        SharedHelpers::ShowMessage(QStringLiteral("Enter Valid Date"));
        return false;
    }
    // The build year is the latest the program was made for; a playlist
    // made today is never refused for the current year.
    const double latestYear = std::max(Vb::Val(Startup.BuildYear), double(QDate::currentDate().year()));
    const double year = Vb::Val(Text6->text());
    if (year > latestYear || year < 2020) {
        SharedHelpers::ShowMessage(QStringLiteral("Enter Valid Year"));
        return false;
    }
    const double month = Vb::Val(Text5->text());
    if (month > 12 || month < 1) {
        SharedHelpers::ShowMessage(QStringLiteral("Enter Valid Month"));
        return false;
    }
    return true;
}

void frmNewPlayTime::Command1_Click()
{
    if (!passesChecks()) return;
    if (m_row < 1) return;
    fixRow(m_row);
}

// Measures the time between the end of the row before r and the wanted start, then fills it. All
// refusals come before the first setCell, so a refused time leaves the playlist as it was.
void frmNewPlayTime::fixRow(int r)
{
    frmMovieData* w = frmMovieData::loaded();
    if (!w || r >= w->Rows()) return;
    QDateTime wanted;
    try {
        wanted = TimeText::parse(Text4->text() + '/' + Text5->text() + '/' + Text6->text() + ' '
            + text1->text() + ':' + Text2->text() + QStringLiteral(":00"));
    } catch (const RuntimeError&) {
        SharedHelpers::ShowMessage(QStringLiteral("Enter Valid Date"));
        return;
    }
    QDateTime previousStart;
    try {
        // The first row has no row before it, so its own present start, kept in the session, is
        // the reference.
        previousStart = TimeText::parse(r > 1 ? w->cell(r - 1, Time) : Session.FixTimeRowTime);
    } catch (const RuntimeError&) {
        SharedHelpers::ShowMessage(QStringLiteral("Recalculate the playlist before fixing a play time"));
        return;
    }

    // Whole seconds throughout: the filler ends exactly at the wanted time.
    const qint64 shift = previousStart.secsTo(wanted);
    qint64 gap = shift;
    const bool lengthen = r > 1 && CategoryCode::isFiller(w->cell(r - 1, File).trimmed());
    if (r > 1) {
        // The gap counts from the end of the row before. If that row starts at 10:00:00 and lasts
        // 600 seconds, a wanted 10:15:00 gives a shift of 900 and a gap of 300.
        gap = shift - qint64(Vb::roundHalfEven(Vb::Val(w->cell(r - 1, Duration))));
        // A day is added once only, so a time more than a day too early stays negative and is
        // refused below.
        if (gap < 0) gap += 86400; // the time is taken as the next day's
    }
    if (gap < 0) {
        SharedHelpers::ShowMessage(QStringLiteral("The Playtime is before the entry's present start time"));
        return;
    }
    // An existing filler keeps its length and gains the gap: 600 seconds and a gap of 300 make
    // 900. Otherwise the new filler is as long as the gap. The limit of 32767 seconds is 9:06:07.
    const qint64 fillerLength = lengthen ? qint64(Vb::Val(w->cell(r - 1, Duration))) + gap : gap;
    if (fillerLength > LongestEntry) {
        SharedHelpers::ShowMessage(QStringLiteral("The filler before this entry would last ")
            + TimeText::SecondsToHMS(qint32(fillerLength))
            + QStringLiteral(", longer than a playlist entry can hold (")
            + TimeText::SecondsToHMS(qint32(LongestEntry)) + QStringLiteral(")"));
        return;
    }

    w->setCell(r, Time, TimeText::full(wanted));
    if (lengthen) {
        w->setCell(r - 1, Duration, QString::number(fillerLength));
        // Model row r - 2 is the same filler row as r - 1 in setCell above.
        w->FlexGModel->setFileBackground(r - 2, FillerColour);
        // A gap of 0 behind an ordinary entry needs no filler, but the first row gets one even
        // then.
        w->FlexGModel->setFileText(r - 2, Qt::white, false);
    } else if (r == 1 || gap > 0) {
        PlaylistModel::Row filler;
        const QString shown = Combo1->currentIndex() < 0 ? Combo1->placeholderText() : Combo1->currentText();
        filler.cells = { QString(), QStringLiteral("FILLER - ") + shown, QString::number(gap),
            QString::number(fillerCode()), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"),
            QStringLiteral("00:00:00"), QStringLiteral("00:00:00"), QString(), QString() };
        // The filler takes the place of entry r, which moves down to r + 1, so the wanted start
        // had to be written before this.
        w->FlexGModel->insertRow(r - 1, std::move(filler));
        w->FlexG->setCurrentIndex(w->FlexGModel->index(r - 1, Time));
    }
    // Must come after the edits above, as a new filler still carries 00:00:00 as its start.
    w->cmdRecalculate_Click();
    close();
}
