/*
 * Lets an operator keep a cricket score by hand and shows it as a bar on its own layer of the
 * output picture. The text boxes hold the whole score; PushBar copies them into the variables of
 * the output window's Flash movie, and tmrDCricket_Timer passes the bar's picture on to the layer.
 * Form_Load sets up the movie, layer and timer, and Form_Unload takes the bar off again, just once
 * however the panel ends. Without an output window the panel still works, but its values go
 * nowhere.
 */
#include "frmDirectCricketScores.h"

#include "CricketScore.h"
#include "core/Forms.h"
#include "core/Settings.h"
#include "engine/OverlayLayerTable.h"
#include "engine/frmPlay.h"
#include "media/Cadmer.h"
#include "platform/ErrorTrap.h"
#include "render/FlashMovie.h"
#include "platform/SharedHelpers.h"
#include "platform/VbValue.h"
#include "prefs/OutputOnAir.h"
#include "ui/Twips.h"
#include "ui/WindowIcon.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

// 1 from Form_Load to Form_Unload. It is static, so it can be read when no panel exists.
int frmDirectCricketScores::DirectCricketActive = 0;

namespace {

constexpr int PureGreen = 0x00FF00;

// Looked up at each use, so a changed layer table takes effect without reopening the panel.
int scoreLayer() { return overlayLayerTable().layer(overlayLayerTable().CricketScores); }

frmDirectCricketScores* openPanel()
{
    return Forms::find<frmDirectCricketScores>(QString::fromLatin1(frmDirectCricketScores::WindowName));
}

template <class Sender, class Signal, class Handler>
void handle(QObject* window, Sender* sender, Signal signal, Handler handler)
{
    ErrorTrap::connect(sender, signal, window, QStringLiteral("Unknown error DCRICKET"), std::move(handler));
}

// Made without a parent; the window becomes its owner through the layouts that build puts it in.
QLineEdit* box(const char* name)
{
    auto* edit = new QLineEdit;
    edit->setObjectName(QString::fromLatin1(name));
    return edit;
}

QPushButton* button(const char* name, const char* caption)
{
    auto* b = new QPushButton(QString::fromLatin1(caption));
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

}

void frmDirectCricketScores::registerAtStartUp()
{
    Forms::registerForm<frmDirectCricketScores>(WindowName);
    // Receives the answer to the question Command8_Click asks under the same "13". The panel is
    // looked up afresh, since it may be gone by the time the answer comes.
    ReplyRoutes::setYesNo(QStringLiteral("13"), [](qint32& answer) {
        if (answer != 6) return;
        if (frmDirectCricketScores* panel = openPanel()) panel->close();
    });
}

bool frmDirectCricketScores::barWanted()
{
    const frmDirectCricketScores* panel = openPanel();
    return DirectCricketActive == 1 && panel && panel->ScoreHidden == 0;
}

void frmDirectCricketScores::build()
{
    setObjectName(QString::fromLatin1(WindowName));
    setWindowTitle(QStringLiteral("Direct Cricket Scores"));
    // No control box: Exit is the only way out.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    // Closing deletes the panel, so the destructor follows closeEvent and calls Form_Unload a
    // second time; m_unloaded makes that call do nothing.
    setAttribute(Qt::WA_DeleteOnClose);
    resize(twips(9660), twips(9090));

    Text8 = box("Text8");
    Text15 = box("Text15");
    Text3 = box("Text3");
    Text4 = box("Text4");
    Text5 = box("Text5");
    Text14 = box("Text14");
    Text6 = box("Text6");
    Text7 = box("Text7");
    Text9 = box("Text9");
    Text10 = box("Text10");
    Text11 = box("Text11");
    Text12 = box("Text12");
    Text13 = box("Text13");
    Text16 = box("Text16");
    Text17 = box("Text17");
    Label11 = new QLabel(QStringLiteral("0"));
    Label11->setObjectName(QStringLiteral("Label11"));

    auto* score = new QGridLayout;
    int row = 0;
    // Adds one row: caption, control and, if a handler is given, a raise and a lower button that
    // call it with true or false. The buttons are named after arrowName, such as UpDown1Up and
    // UpDown1Down.
    const auto add = [&](const char* caption, QWidget* control,
                         void (frmDirectCricketScores::*arrow)(bool) = nullptr,
                         const char* arrowName = nullptr) {
        score->addWidget(new QLabel(QString::fromLatin1(caption)), row, 0);
        score->addWidget(control, row, 1);
        if (arrow) {
            for (bool up : { true, false }) {
                auto* a = new QToolButton;
                a->setObjectName(
                    QString::fromLatin1(arrowName) + (up ? QStringLiteral("Up") : QStringLiteral("Down")));
                a->setArrowType(up ? Qt::UpArrow : Qt::DownArrow);
                // simplified() tidies the spacing of the captions: "In  Overs" gives "Raise In
                // Overs".
                a->setToolTip((up ? QStringLiteral("Raise ") : QStringLiteral("Lower "))
                    + QString::fromLatin1(caption).simplified());
                score->addWidget(a, row, up ? 2 : 3);
                handle(this, a, &QToolButton::clicked, [this, arrow, up] { (this->*arrow)(up); });
            }
        }
        ++row;
    };
    add("Curent Team", Text8);
    add("Opposite Team", Text15);
    add("Score ", Text3, &frmDirectCricketScores::UpDown1_Change, "UpDown1");
    add("For", Text4, &frmDirectCricketScores::UpDown2_Change, "UpDown2");
    add("In  Overs", Text5, &frmDirectCricketScores::UpDown3_Change, "UpDown3");
    add("Total Overs", Text14);
    add("Target", Text6);
    add("in Overs ", Text7);
    add("Batsman 1", Text9);
    add("Runs", Text10, &frmDirectCricketScores::UpDownP1_Change, "UpDownP1");
    add("Batsman 2", Text11);
    add("Runs", Text12, &frmDirectCricketScores::UpDownP2_Change, "UpDownP2");
    add("Run Rate", Label11);

    Command6 = button("Command6", "Show Target Score");
    Command7 = button("Command7", "To Win Equation");
    Command4 = button("Command4", "Batsman and Runs");
    Command11 = button("Command11", "Hide / Show");
    auto* display = new QHBoxLayout;
    for (QPushButton* b : { Command6, Command7, Command4, Command11 })
        display->addWidget(b);

    auto* final = new QGroupBox(QStringLiteral("Final"));
    auto* lines = new QGridLayout(final);
    Command1 = button("Command1", "Update");
    Command9 = button("Command9", "Update");
    Command10 = button("Command10", "Update");
    lines->addWidget(new QLabel(QStringLiteral("Status :")), 0, 0);
    lines->addWidget(Text13, 0, 1);
    lines->addWidget(Command1, 0, 2);
    lines->addWidget(Text16, 1, 1);
    lines->addWidget(Command9, 1, 2);
    lines->addWidget(Text17, 2, 1);
    lines->addWidget(Command10, 2, 2);

    Command8 = button("Command8", "Exit");
    Command8->setToolTip(QStringLiteral("Exit the Scroll"));

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(score);
    layout->addLayout(display);
    layout->addWidget(final);
    layout->addWidget(Command8, 0, Qt::AlignRight);

    // Only score, wickets and overs reach the bar as they are typed. Changes to the other boxes
    // wait for the next push.
    for (QLineEdit* changes : { Text3, Text4, Text5 })
        handle(this, changes, &QLineEdit::textChanged, [this] { UpdateRunRate(); });
    handle(this, Command6, &QPushButton::clicked, [this] { Command6_Click(); });
    handle(this, Command7, &QPushButton::clicked, [this] { Command7_Click(); });
    handle(this, Command4, &QPushButton::clicked, [this] { Command4_Click(); });
    handle(this, Command11, &QPushButton::clicked, [this] { Command11_Click(); });
    handle(this, Command1, &QPushButton::clicked, [this] { Command1_Click(); });
    handle(this, Command9, &QPushButton::clicked, [this] { Command9_Click(); });
    handle(this, Command10, &QPushButton::clicked, [this] { Command10_Click(); });
    handle(this, Command8, &QPushButton::clicked, [this] { Command8_Click(); });
}

void frmDirectCricketScores::Form_Load()
{
    build();
    IconMain::SetIcon(this, QStringLiteral("AAA"), false);
    Text8->clear();
    Text15->clear();
    Text3->setText(QStringLiteral("0"));
    Text4->setText(QStringLiteral("0"));
    Text5->setText(QStringLiteral("0.0"));
    Text14->setText(QStringLiteral("25"));
    Text6->setText(QStringLiteral("0"));
    Text7->setText(QStringLiteral("0"));
    Text9->clear();
    Text10->setText(QStringLiteral("0"));
    Text11->clear();
    Text12->setText(QStringLiteral("0"));
    Text13->clear();
    Text16->clear();
    Text17->clear();
    Label11->setText(QStringLiteral("0"));
    // The boxes set above already pushed the bar, but before Text14 had its 25; this push sends
    // the complete set.
    UpdateRunRate();
    // PushBar never touches the target, so one left in the movie by an earlier panel would
    // otherwise stay on the bar.
    setVariable(QStringLiteral("txtTGT"), QStringLiteral(" "));
    DirectCricketActive = 1;
    ScoreHidden = 0;
    frmPlay* output = OutputOnAir::window();
    if (!output) return;
    output->shockDirectScores->Play();
    // The bar's background is left unpainted, so the picture is clear wherever
    // the movie keys pure green: the video shows through there.
    output->shockDirectScores->setWMode(QStringLiteral("Transparent"));
    output->picDirectCricketScore->setAutoFillBackground(false);
    output->picDirectCricketScore->move(Settings.positions.SCORELEFT, Settings.positions.SCORETOP);
    // Gives the layer its first picture together with its position and key colour; the later
    // SetWindowLayer calls pass neither.
    output->Cadmer1().SetPictureLayer(scoreLayer(), output->picDirectCricketScore->grab().toImage(),
        Settings.positions.SCORELEFT, Settings.positions.SCORETOP, PureGreen, 255, 0, 0);
    output->tmrDCricket->start();
}

void frmDirectCricketScores::Form_Unload()
{
    // A second run could come after a new panel has opened, and would clear that panel's
    // DirectCricketActive and hide its bar.
    if (m_unloaded) return;
    m_unloaded = true;
    DirectCricketActive = 0;
    frmPlay* output = OutputOnAir::window();
    if (!output) return;
    // The timer stops before the layer is made invisible, so no tick hands over another picture
    // afterwards.
    output->tmrDCricket->stop();
    output->Cadmer1().SetLayerAlpha(scoreLayer(), 0);
}

frmDirectCricketScores::~frmDirectCricketScores()
{
    // Covers a panel deleted without being closed. An exception leaving a destructor ends the
    // program, so errors are dropped here, while closeEvent shows them.
    ErrorTrap::ignore(QStringLiteral("DCRICKET"), [this] { Form_Unload(); });
}

void frmDirectCricketScores::closeEvent(QCloseEvent* event)
{
    ErrorTrap::show(QStringLiteral("Unknown error DCRICKET"), [this] { Form_Unload(); });
    event->accept();
}

void frmDirectCricketScores::setVariable(const QString& name, const QString& value)
{
    if (frmPlay* output = OutputOnAir::window()) output->shockDirectScores->SetVariable(name, value);
}

void frmDirectCricketScores::PushBar(int line)
{
    // All three status boxes feed the same movie variable, so the one pushed last is the one seen.
    // Any line but 2 or 3 means Text13.
    const QLineEdit* status = line == 3 ? Text17 : line == 2 ? Text16 : Text13;
    // With "IND", 120 and 3 in the boxes the bar reads "IND 120-3".
    setVariable(
        QStringLiteral("txtCurrTeamScore"), Text8->text() + u' ' + Text3->text() + u'-' + Text4->text());
    setVariable(QStringLiteral("txtCurrOver"), Text5->text());
    setVariable(QStringLiteral("txtTotalOvers"), Text14->text());
    setVariable(QStringLiteral("txtRR"), QStringLiteral("RUN RATE ") + Label11->text());
    setVariable(QStringLiteral("txtline3"), status->text());
    setVariable(QStringLiteral("txtOppTeam"), Text15->text());
}

void frmDirectCricketScores::UpdateRunRate()
{
    // When no rate can be worked out, Label11 keeps the last one, and the bar shows that.
    if (const std::optional<double> rate = CricketScore::runRate(Text3->text(), Text5->text()))
        Label11->setText(CricketScore::shortest(*rate));
    // Always the first status line: a score change while Text16 or Text17 is shown brings Text13
    // back.
    PushBar(1);
}

void frmDirectCricketScores::ReAnimate()
{
    frmPlay* output = OutputOnAir::window();
    // The movie is rewound and filled before it plays, so its animation runs again from the start
    // with the new text.
    if (output) output->shockDirectScores->GotoFrame(1);
    PushBar(1);
    if (output) output->shockDirectScores->Play();
}

namespace {
void step(QLineEdit* box, bool up)
{
    // An empty box counts as 0, so raising it gives 1. For the score and wicket boxes setText also
    // sets off UpdateRunRate, which puts the new figure on the bar.
    box->setText(CricketScore::shortest(Vb::Val(box->text()) + (up ? 1 : -1)));
}
}

void frmDirectCricketScores::UpDown1_Change(bool up) { step(Text3, up); }

void frmDirectCricketScores::UpDown2_Change(bool up) { step(Text4, up); }

void frmDirectCricketScores::UpDown3_Change(bool up)
{
    // Text5 holds overs and balls, which step would raise by a whole over, so the ball functions
    // of CricketScore do the counting. Where ballDown gives no result the box stays as it is.
    if (up) {
        Text5->setText(CricketScore::ballUp(Text5->text()));
    } else if (const std::optional<QString> back = CricketScore::ballDown(Text5->text())) {
        Text5->setText(*back);
    }
}

void frmDirectCricketScores::UpDownP1_Change(bool up)
{
    // A batsman's run is a team run too: at 45 with the batsman on 12, raising gives 46 and 13.
    // The change to Text3 updates the bar's score; the batsman's own figure waits for
    // Command4_Click.
    step(Text3, up);
    step(Text10, up);
}

void frmDirectCricketScores::UpDownP2_Change(bool up)
{
    step(Text3, up);
    step(Text12, up);
}

bool frmDirectCricketScores::targetSet()
{
    // Text that does not begin with a number counts as 0 too, so it brings up the same message as
    // an empty box.
    if (Vb::Val(Text6->text()) != 0) return true;
    SharedHelpers::ShowMessage(QStringLiteral("Enter Target Runs"));
    Text6->setFocus();
    return false;
}

void frmDirectCricketScores::Command6_Click()
{
    // The target is sent only by this button, so after a change to Text6 the bar keeps the old one
    // until the next click.
    if (targetSet()) setVariable(QStringLiteral("txtTGT"), QStringLiteral("TARGET ") + Text6->text());
}

void frmDirectCricketScores::Command7_Click()
{
    if (!targetSet()) return;
    // The equation goes through Text13, replacing what was typed there, because ReAnimate pushes
    // the first status line. It is worked out once and does not follow later score changes.
    Text13->setText(CricketScore::toWinLine(Text6->text(), Text3->text(), Text5->text(), Text7->text()));
    ReAnimate();
}

void frmDirectCricketScores::Command4_Click()
{
    if (Text8->text().isEmpty()) {
        SharedHelpers::ShowMessage(QStringLiteral("Enter Team Name"));
        Text8->setFocus();
        return;
    }
    // Only the first batsman is required; an empty second name still leaves its runs in the line.
    if (Text9->text().isEmpty()) {
        SharedHelpers::ShowMessage(QStringLiteral("Enter Batsman 1/2 Name and Score"));
        Text9->setFocus();
        return;
    }
    // Names go out in capitals, with two spaces between the batsmen: "one" on 12 and "two" on 30
    // give "ONE 12  TWO 30".
    Text13->setText(Text9->text().toUpper() + u' ' + Text10->text() + QStringLiteral("  ")
        + Text11->text().toUpper() + u' ' + Text12->text());
    ReAnimate();
}

void frmDirectCricketScores::Command11_Click()
{
    // Only the layer's alpha changes; the movie and its variables are still updated, so the bar
    // comes back with the current score. The flag flips without an output window too, as barWanted
    // reads it.
    ScoreHidden = ScoreHidden == 0 ? 1 : 0;
    if (frmPlay* output = OutputOnAir::window())
        output->Cadmer1().SetLayerAlpha(scoreLayer(), ScoreHidden ? 0 : 255);
}

void frmDirectCricketScores::Command1_Click() { PushBar(1); }

void frmDirectCricketScores::Command9_Click() { PushBar(2); }

void frmDirectCricketScores::Command10_Click() { PushBar(3); }

void frmDirectCricketScores::Command8_Click()
{
    // This only asks. The panel is closed by the reply handler set in registerAtStartUp, so no
    // code here may count on it being closed.
    SharedHelpers::ShowYesNo(QStringLiteral("Reset!"),
        QStringLiteral("Are you sure you want to stop Direct Cricket Scores?\nScores will reset to 0"),
        QStringLiteral("13"));
}

void frmDirectCricketScores::tmrDCricket_Timer()
{
    // Passes on the bar as it looks now; this is how changes made through setVariable reach the
    // output layer.
    if (frmPlay* output = OutputOnAir::window())
        output->Cadmer1().SetWindowLayer(scoreLayer(), output->picDirectCricketScore);
}

void frmDirectCricketScores::keyPressEvent(QKeyEvent* event)
{
    // Escape asks the same question as the Exit button, so a stray key press does not take the
    // score off air.
    if (event->key() == Qt::Key_Escape)
        Command8_Click();
    else
        QWidget::keyPressEvent(event);
}
