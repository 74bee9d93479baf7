/*
 * Sets the mark-in and mark-out of one item while the operator window's own player shows the
 * picture in this dialog. Form_Load borrows that player and opens either for a grid entry or for
 * the library item; closeEvent gives the picture back. The slider holds the position in whole
 * seconds: moving it seeks the player, and the mark buttons copy it into the labels, the Session
 * marks and SelStart and SelLength. In row mode cmdOK_Click writes the range into the grid from
 * the labels, not from the slider.
 */
#include "frmMark.h"

#include "media/Cadmer.h"
#include "platform/ErrorTrap.h"
#include "platform/SharedHelpers.h"
#include "platform/VbValue.h"
#include "playlist/PlaylistGrid.h"
#include "playlist/SessionState.h"
#include "playlist/TimeText.h"
#include "playlist/frmMovieData.h"
#include "ui/Screenshot.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QTableView>

using namespace PlaylistGrid;

namespace {

QString hms(qint64 seconds) { return TimeText::SecondsToHMS(qint32(seconds)); }

// The labels are the store for the marks, so their text is parsed back to seconds. Halves go to
// the even number: 2.5 gives 2 and 3.5 gives 4.
qint32 secondsOf(const QLabel* label)
{
    return qint32(Vb::roundHalfEven(TimeText::HMSToSeconds(label->text())));
}

int rounded(double seconds) { return int(Vb::roundHalfEven(seconds)); }

}

frmMark::frmMark()
{
    Screenshot::attach(this, QStringLiteral("\\QD-mark"));
    setWindowTitle(QStringLiteral("Video Mark-In Mark-Out"));
    auto* grid = new QGridLayout(this);
    PicMIMOPreview = new QWidget;
    PicMIMOPreview->setMinimumSize(240, 180);
    grid->addWidget(PicMIMOPreview, 0, 0, 1, 6);
    Slider1 = new QSlider(Qt::Horizontal);
    Slider1->setRange(0, 10);
    Slider1->setTickPosition(QSlider::TicksBelow);
    Slider1->setTickInterval(10);
    Slider1->setPageStep(5);
    // The value changes when the thumb is let go; moving it only scrolls.
    Slider1->setTracking(false);
    grid->addWidget(Slider1, 1, 0, 1, 6);
    auto label = [](const char* text) { return new QLabel(QString::fromLatin1(text)); };
    lblPos = label("00:00:00");
    lblTotal = label("00:00:00");
    lblMarkIn = label("00:00:00");
    LblMarkOut = label("00:00:00");
    lblDurn = label("0");
    grid->addWidget(label("Current Position :"), 2, 0);
    grid->addWidget(lblPos, 2, 1);
    grid->addWidget(label("Total : "), 2, 2);
    grid->addWidget(lblTotal, 2, 3);
    grid->addWidget(label("Duration"), 2, 4);
    grid->addWidget(lblDurn, 2, 5);
    grid->addWidget(label("Mark In"), 3, 0);
    grid->addWidget(lblMarkIn, 3, 1);
    grid->addWidget(label("Mark Out"), 3, 2);
    grid->addWidget(LblMarkOut, 3, 3);
    auto button = [](const char* text) { return new QPushButton(QString::fromLatin1(text)); };
    Command7 = button("Play");
    Command8 = button("Pause");
    Command6 = button("<<");
    Command4 = button("<");
    Command3 = button(">");
    Command5 = button(">>");
    Command1 = button("Mark In");
    Command2 = button("Mark Out");
    cmdAdd = button("&Add");
    cmdins = button("&Insert");
    cmdOK = button("&OK");
    Command9 = button("E&xit");
    int column = 0;
    for (QPushButton* b : { Command7, Command8, Command6, Command4, Command3, Command5 })
        grid->addWidget(b, 4, column++);
    column = 0;
    for (QPushButton* b : { Command1, Command2, cmdAdd, cmdins, cmdOK, Command9 })
        grid->addWidget(b, 5, column++);
    // All three start hidden; openForLibrary shows Add and Insert, and openForEntry shows OK.
    cmdAdd->hide();
    cmdins->hide();
    cmdOK->hide();

    const QString tag = QStringLiteral("Mark");
    ErrorTrap::connect(Slider1, &QSlider::valueChanged, this, tag, [this] { Slider1_Change(); });
    ErrorTrap::connect(Slider1, &QSlider::sliderMoved, this, tag, [this] { Slider1_Scroll(); });
    const std::pair<QPushButton*, int> steps[]
        = { { Command6, -10 }, { Command4, -1 }, { Command3, 1 }, { Command5, 10 } };
    // The init-capture copies the step into each lambda, since the binding itself ends with its
    // loop pass.
    for (const auto& [b, step] : steps)
        ErrorTrap::connect(b, &QPushButton::clicked, this, tag, [this, step = step] { Step(step); });
    ErrorTrap::connect(Command1, &QPushButton::clicked, this, tag, [this] { Command1_Click(); });
    ErrorTrap::connect(Command2, &QPushButton::clicked, this, tag, [this] { Command2_Click(); });
    ErrorTrap::connect(Command7, &QPushButton::clicked, this, tag, [this] { Command7_Click(); });
    ErrorTrap::connect(Command8, &QPushButton::clicked, this, tag, [this] { Command8_Click(); });
    ErrorTrap::connect(cmdOK, &QPushButton::clicked, this, tag, [this] { cmdOK_Click(); });
    ErrorTrap::connect(Command9, &QPushButton::clicked, this, tag, [this] { Command9_Click(); });
    // Add and Insert are passed on to the operator window, which holds the playlist, and do
    // nothing when it is not loaded.
    ErrorTrap::connect(cmdAdd, &QPushButton::clicked, this, tag, [] {
        if (frmMovieData* w = frmMovieData::loaded()) w->cmdAdd_Click();
    });
    ErrorTrap::connect(cmdins, &QPushButton::clicked, this, tag, [] {
        if (frmMovieData* w = frmMovieData::loaded()) w->CmdIns_Click();
    });
    setWindowFlag(Qt::WindowStaysOnTopHint);
    setWindowFlag(Qt::WindowCloseButtonHint, false);
}

// Looked up on each use and not kept, because the player belongs to the operator window. The
// result is null when that window is not loaded, so each caller has to test it.
Cadmer* frmMark::preview() const
{
    frmMovieData* w = frmMovieData::loaded();
    return w ? w->CadmerLoad : nullptr;
}

void frmMark::Form_Load()
{
    move(1, 93);
    resize(sizeHint().width(), sizeHint().height() + 8);
    // The player is stopped before its picture is moved to the preview box.
    if (Cadmer* player = preview()) {
        player->Stop();
        player->SetMonitorWindow(0, PicMIMOPreview);
    }
    // The request is used up here. Without the reset, the next opening for a library item would
    // show the old grid entry again.
    if (Session.EntryMarks.fromGrid) {
        Session.EntryMarks.fromGrid = false;
        openForEntry(Session.EntryMarks.from, Session.EntryMarks.to, Session.EntryMarks.durationSeconds);
    } else {
        openForLibrary();
    }
}

void frmMark::closeEvent(QCloseEvent* event)
{
    // The preview box goes with the window: the player stops drawing into it.
    if (Cadmer* player = preview())
        ErrorTrap::ignore(QStringLiteral("Mark"), [player] { player->SetMonitorWindow(0, nullptr); });
    ModelessDialog::closeEvent(event);
}

void frmMark::openForLibrary()
{
    Cadmer* player = preview();
    if (!player) return;
    player->setPosition(1);
    // The fraction is cut off and one second added, so the slider covers the end of the item: a
    // duration of 12.4 gives a maximum of 13.
    Slider1->setMaximum(int(player->Duration()) + 1);
    lblTotal->setText(hms(Slider1->maximum()));
    cmdAdd->show();
    cmdins->show();
    Session.MarkInSeconds = 0;
}

void frmMark::openForEntry(const QString& from, const QString& to, qint32 durationSeconds)
{
    lblMarkIn->setText(from);
    LblMarkOut->setText(to);
    // For an entry from 00:00:10 to 00:01:00, SelStart becomes 10 and the slider goes to 60.
    SelStart = secondsOf(lblMarkIn);
    Session.MarkInSeconds = SelStart;
    // The slider reaches at least the mark-out, so it can stand there.
    const int out = secondsOf(LblMarkOut);
    // The range has to be raised before setValue, which limits the value to the range. With the
    // initial maximum of 10, a mark-out of 60 would otherwise end up at 10.
    if (out > Slider1->maximum()) Slider1->setMaximum(out);
    Slider1->setValue(out);
    lblDurn->setText(hms(durationSeconds));
    // The length comes from the caller and is not worked out from the two marks.
    SelLength = int(durationSeconds);
    cmdOK->show();
}

void frmMark::SeekPreview(double seconds)
{
    // Positions below one second are ignored, so moving the slider to 0 leaves the player where it
    // is.
    if (seconds < 1) return;
    if (Cadmer* player = preview()) player->setPosition(seconds);
}

void frmMark::Slider1_Change()
{
    lblPos->setText(hms(Slider1->value()));
    // Slider and mark buttons are disabled during the seek, so that no mark is set and no further
    // move is made before the player has its new position.
    for (QWidget* control : std::initializer_list<QWidget*> { Slider1, Command1, Command2 })
        control->setEnabled(false);
    SeekPreview(Slider1->value());
    for (QWidget* control : std::initializer_list<QWidget*> { Slider1, Command1, Command2 })
        control->setEnabled(true);
}

void frmMark::showSpan(int value)
{
    lblPos->setText(hms(value));
    const int span = value - Session.MarkInSeconds;
    // A position at or before the mark-in leaves the last duration in place. With a mark-in of 10,
    // position 25 gives a span of 15, while position 8 changes just the position label.
    if (span <= 0) return;
    lblDurn->setText(hms(span));
    SelLength = span;
}

// Reads sliderPosition because tracking is off: value() still holds the old position while the
// thumb is being dragged.
void frmMark::Slider1_Scroll() { showSpan(Slider1->sliderPosition()); }

void frmMark::Step(int seconds)
{
    // A step past either end stops at that end.
    Slider1->setValue(Slider1->value() + seconds);
    // At an end of the range the value may not change, and then Slider1_Change does not run; this
    // call seeks in that case too.
    SeekPreview(Slider1->value());
    showSpan(Slider1->value());
}

void frmMark::Command1_Click()
{
    // The old length no longer fits the new mark-in. It stays 0 until showSpan or Command2_Click
    // finds a positive span.
    SelLength = 0;
    Session.MarkInSeconds = Slider1->value();
    SelStart = Slider1->value();
    lblMarkIn->setText(hms(Slider1->value()));
}

void frmMark::Command2_Click()
{
    const int value = Slider1->value();
    // A mark-out less than one second after the mark-in is ignored, and the earlier marks stay.
    if (value - Session.MarkInSeconds < 1) return;
    SelLength = value - Session.MarkInSeconds;
    const QString failure = QStringLiteral("Error in File Duration.. Please check playlist entries");
    // Each step runs in its own try block, so a failure shows the message and the steps after it
    // still run.
    auto step = [&](auto work) {
        try {
            work();
        } catch (...) {
            SharedHelpers::ShowMessage(failure);
        }
    };
    // With a mark-in of 10 and the slider at 30, MarkOutSeconds becomes 29, while SelLength and
    // the duration label stand for 20 seconds.
    step([&] { Session.MarkOutSeconds = value - 1; });
    step([&] {
        const bool atEnd = value == Slider1->maximum();
        Cadmer* player = preview();
        // Inside the item the label takes the player's real position, which can differ from the
        // slider's. At the end of the range, or without a player, the slider's value is used.
        LblMarkOut->setText(hms(atEnd || !player ? value : rounded(player->Position())));
    });
    step([&] { lblDurn->setText(hms(value - Session.MarkInSeconds)); });
    step([&] {
        if (frmMovieData* w = frmMovieData::loaded()) w->SelectX(secondsOf(lblMarkIn), secondsOf(LblMarkOut));
    });
}

void frmMark::Command7_Click()
{
    Cadmer* player = preview();
    if (!player || player->Duration() == 0) return;
    // If the new maximum lies below the slider's value, Qt moves the value down to it, which goes
    // through Slider1_Change and seeks the player.
    Slider1->setMaximum(rounded(player->Duration()));
    lblTotal->setText(hms(Slider1->maximum()));
    const qint32 in = secondsOf(lblMarkIn), out = secondsOf(LblMarkOut);
    SelStart = in;
    // Marks at 10 and 25 give a length of 15; if the mark-out is not after the mark-in, the old
    // length stays.
    if (out > in) SelLength = out - in;
}

void frmMark::Command8_Click()
{
    Cadmer* player = preview();
    if (!player) return;
    // The position is read before the player is stopped. The slider takes whole seconds, so 12.4
    // puts it at 12.
    Slider1->setValue(rounded(player->Position()));
    player->Stop();
}

void frmMark::cmdOK_Click()
{
    frmMovieData* w = frmMovieData::loaded();
    if (!w) return;
    const qint32 in = secondsOf(lblMarkIn), out = secondsOf(LblMarkOut);
    // A row must keep at least one second to play.
    if (out - in <= 0) {
        SharedHelpers::ShowMessage(QStringLiteral("Selection should be of at least 1 second duration"));
        return;
    }
    // Grid rows count from 1 here, with 0 as the heading. Without a current row the index is -1,
    // which gives 0 and fails the test below, so no cell is written.
    const int row = w->FlexG->currentIndex().row() + 1;
    if (row >= 1 && row < w->Rows()) {
        // Marks of 00:00:10 and 00:00:25 store a duration of 15, in plain seconds, beside the two
        // times as text.
        w->setCell(row, Duration, QString::number(out - in));
        w->setCell(row, From, lblMarkIn->text());
        w->setCell(row, To, LblMarkOut->text());
    }
    // Called after the three cells are set, so that the recalculation sees the new range.
    w->cmdRecalculate_Click();
    close();
}

void frmMark::Command9_Click()
{
    if (Cadmer* player = preview()) ErrorTrap::ignore(QStringLiteral("Mark"), [player] { player->Stop(); });
    close();
}
