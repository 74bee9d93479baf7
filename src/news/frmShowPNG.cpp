/*
 * Previews an animated bar with a sample word over it and gathers the word's place and the in and
 * out seconds. fill puts the opener's values into the labels and boxes, which hold the working
 * state from then on; a second after Form_Load, Timer1_Timer starts the picture and Timer2 begins
 * counting. The mode label picks the rows to show, the browser's reply code and the owner asked
 * through BarPreview. The IN and OUT buttons copy the running count, the arrows change the place,
 * and OK sends it all back to the owner while the window stays open.
 */
#include "frmShowPNG.h"

#include "BarTimingRequest.h"
#include "core/AppGlobals.h"
#include "core/Settings.h"
#include "media/Cadmer.h"
#include "platform/ErrorTrap.h"
#include "media/Players.h"
#include "platform/SharedHelpers.h"
#include "platform/VbValue.h"
#include "platform/WinPath.h"

#include <QCloseEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// The preview player's layers: the picture sequence, and the sample text over it.
constexpr int SequenceLayer = 5;
constexpr int TextLayer = 8;
// Red is the low byte in this colour order: 65535 is 255 + 255 * 256, full red and full green with
// no blue.
constexpr int Yellow = 65535;

// Hands the widget back with its own type, so it can be made, named and stored in one expression.
template <class W> W* named(W* widget, const char* name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

QLineEdit* secondsBox(const char* name)
{
    auto* box = named(new QLineEdit, name);
    box->setMaximumWidth(60);
    return box;
}

// The file browser's reply code for a mode's picture; empty for an unknown mode.
QString browseCode(const QString& mode)
{
    // The code decides who receives the chosen file: "4" is answered by CD4 of the news settings
    // window.
    if (mode == u"BREAKING") return QStringLiteral("4");
    if (mode == u"NOWONLY") return QStringLiteral("5");
    if (mode == u"BACKIN") return QStringLiteral("9");
    if (mode == u"NOWNEXT") return QStringLiteral("10");
    return {};
}

// The two place labels are the only store of the text position, so each reader turns their text
// back into a 16-bit number here.
qint16 position(const QLabel* label) { return Vb::toInteger(Vb::Val(label->text())); }

QString checkerboard() { return App.DataFolder + QStringLiteral("\\Skins\\checks.jpg"); }

// "<folder>\*.<last three letters of the file>": every frame of the file's sequence.
QString sequencePattern(const QString& file)
{
    // "C:\Bars\in001.png" becomes "C:\Bars\*.png", so all files with that ending in the folder
    // belong to the sequence. The ending is taken as three letters. An empty name gives an empty
    // pattern, not a bare "*.".
    if (file.isEmpty()) return {};
    return file.left(file.lastIndexOf(u'\\') + 1) + QStringLiteral("*.") + file.right(3);
}

}

frmShowPNG::frmShowPNG()
{
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QLatin1String(WindowName));
    setWindowTitle(QStringLiteral("Set In Out Time"));
    // Only a title is asked for, without a system menu or close button, which leaves EXIT and Esc
    // as the ways out.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    Cadmer1 = Players::make(this);
    Cadmer1->setObjectName(QStringLiteral("Cadmer1"));
    Timer1 = new QTimer(this);
    Timer1->setSingleShot(true);
    Timer1->setInterval(1000);
    Timer2 = new QTimer(this);
    Timer2->setInterval(1000);
    // Needs Cadmer1, whose widget it places in the layout, and must run before the connections
    // below, which use the buttons it makes.
    build();

    const QString trap = QStringLiteral("Error in Set In Out Time");
    ErrorTrap::connect(Timer1, &QTimer::timeout, this, trap, [this] { Timer1_Timer(); });
    ErrorTrap::connect(Timer2, &QTimer::timeout, this, trap, [this] { Timer2_Timer(); });
    // The handler is copied into the lambda under a new name because a structured binding cannot
    // be captured directly in C++17.
    for (auto [button, handler] : { std::pair { Command6, &frmShowPNG::Command6_Click },
             std::pair { Command5, &frmShowPNG::Command5_Click },
             std::pair { Command1, &frmShowPNG::Command1_Click },
             std::pair { Command2, &frmShowPNG::Command2_Click },
             std::pair { Command8, &frmShowPNG::Command8_Click },
             std::pair { Command7, &frmShowPNG::Command7_Click },
             std::pair { Command3, &frmShowPNG::Command3_Click },
             std::pair { Command4, &frmShowPNG::Command4_Click } })
        ErrorTrap::connect(
            button, &QPushButton::clicked, this, trap, [this, click = handler] { (this->*click)(); });
    // Up is the negative direction, since the top is measured downwards: from 100, the outer up
    // button gives 80.
    for (auto [button, step] : { std::pair { cmdMoveUp, -2 }, std::pair { Command9, -20 },
             std::pair { cmdMoveDown, 2 }, std::pair { Command11, 20 } })
        ErrorTrap::connect(button, &QPushButton::clicked, this, trap, [this, by = step] { moveTop(by); });
    for (auto [button, step] : { std::pair { cmdMoveLeft, -2 }, std::pair { Command10, -20 },
             std::pair { cmdMoveRight, 2 }, std::pair { cmdMoveRight2, 20 } })
        ErrorTrap::connect(button, &QPushButton::clicked, this, trap, [this, by = step] { moveLeft(by); });
    // Each time the animation (re)starts, the count starts again.
    ErrorTrap::connect(Cadmer1, &Cadmer::MediaEnded, this, trap, [this] { setSeconds(0); });
    ErrorTrap::connect(Cadmer1, &Cadmer::SequenceEnded, this, trap, [this] { setSeconds(0); });
    ErrorTrap::connect(Cadmer1, &Cadmer::MediaStarted, this, trap, [this] { setSeconds(0); });
}

frmShowPNG::~frmShowPNG()
{
    // The player is closed here, while it still exists: Qt deletes child objects only after this
    // body has run. A failure to close must not stop the window from going.
    ErrorTrap::ignore(QStringLiteral("SHOWPNGUNLOAD"), [this] { Cadmer1->Close(); });
}

void frmShowPNG::build()
{
    lblPNGFile = named(new QLabel, "lblPNGFile");
    // Starts as a known mode, so the owner lookups and the browse code have something to work with
    // even before fill runs.
    lblMode = named(new QLabel(QStringLiteral("BREAKING")), "lblMode");
    Label5 = named(new QLabel(QStringLiteral("0")), "Label5");
    lbltop = named(new QLabel(QStringLiteral("0")), "lbltop");
    lblLeft = named(new QLabel(QStringLiteral("0")), "lblLeft");
    lblFontName = named(new QLabel, "lblFontName");
    lblFontSize = named(new QLabel, "lblFontSize");
    // These two are never shown; they only keep the owner's font for drawSampleText.
    lblFontName->hide();
    lblFontSize->hide();
    Command6 = named(new QPushButton(QStringLiteral("PLAY")), "Command6");
    Command5 = named(new QPushButton(QStringLiteral("CHANGE")), "Command5");

    auto* layout = new QVBoxLayout(this);
    auto* file = new QHBoxLayout;
    file->addWidget(new QLabel(QStringLiteral("Animation")));
    file->addWidget(lblPNGFile, 1);
    layout->addLayout(file);
    auto* play = new QHBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*> { Command6, Command5, lblMode, Label5 })
        play->addWidget(w);
    layout->addLayout(play);
    QWidget* player = Cadmer1->widget();
    player->setParent(this);
    player->setFixedSize(480, 270);
    layout->addWidget(player, 0, Qt::AlignHCenter);

    Picture2 = named(new QFrame, "Picture2");
    Label2 = named(new QLabel(QStringLiteral("Now Timing")), "Label2");
    Command1 = named(new QPushButton(QStringLiteral("IN")), "Command1");
    txtNowIn = secondsBox("txtNowIn");
    Command2 = named(new QPushButton(QStringLiteral("OUT")), "Command2");
    txtNowOut = secondsBox("txtNowOut");
    auto* now = new QHBoxLayout(Picture2);
    for (QWidget* w : std::initializer_list<QWidget*> { Label2, Command1, txtNowIn, Command2, txtNowOut })
        now->addWidget(w);
    Picture1 = named(new QFrame, "Picture1");
    Command8 = named(new QPushButton(QStringLiteral("IN")), "Command8");
    txtNextIn = secondsBox("txtNextIn");
    Command7 = named(new QPushButton(QStringLiteral("OUT")), "Command7");
    txtNextOut = secondsBox("txtNextOut");
    auto* next = new QHBoxLayout(Picture1);
    next->addWidget(new QLabel(QStringLiteral("Next Timing")));
    for (QWidget* w : std::initializer_list<QWidget*> { Command8, txtNextIn, Command7, txtNextOut })
        next->addWidget(w);
    // Matches the starting mode BREAKING, which has a single pair of times; showModeRows brings
    // this row back for NOWNEXT.
    Picture1->hide();
    layout->addWidget(Picture2);
    layout->addWidget(Picture1);

    auto* place = new QHBoxLayout;
    place->addWidget(new QLabel(QStringLiteral("Text Position")));
    place->addWidget(lbltop);
    place->addWidget(lblLeft);
    place->addWidget(lblFontName);
    place->addWidget(lblFontSize);
    layout->addLayout(place);

    // The cross: inner buttons move 2 pixels, outer ones 20.
    auto* cross = new QGridLayout;
    // Places a button in a grid of five rows and five columns whose centre cell, row 2 column 2,
    // stays empty.
    const auto arrow = [cross](const char* name, const char* text, int row, int column) {
        auto* button = named(new QPushButton(QLatin1String(text)), name);
        button->setFixedSize(32, 24);
        cross->addWidget(button, row, column);
        return button;
    };
    Command9 = arrow("Command9", "^^", 0, 2);
    cmdMoveUp = arrow("cmdMoveUp", "^", 1, 2);
    Command10 = arrow("Command10", "<<", 2, 0);
    cmdMoveLeft = arrow("cmdMoveLeft", "<", 2, 1);
    cmdMoveRight = arrow("cmdMoveRight", ">", 2, 3);
    cmdMoveRight2 = arrow("cmdMoveRight2", ">>", 2, 4);
    cmdMoveDown = arrow("cmdMoveDown", "v", 3, 2);
    Command11 = arrow("Command11", "vv", 4, 2);
    auto* foot = new QHBoxLayout;
    foot->addLayout(cross);
    Command3 = named(new QPushButton(QStringLiteral("OK")), "Command3");
    Command4 = named(new QPushButton(QStringLiteral("EXIT")), "Command4");
    foot->addWidget(Command3);
    foot->addWidget(Command4);
    layout->addLayout(foot);
    setFixedSize(sizeHint());
}

void frmShowPNG::Form_Load()
{
    // The fallback of 50 is written into the shared settings, so other readers of RefHz see it
    // too, not just this player.
    if (Settings.playout.RefHz == 0) Settings.playout.RefHz = 50;
    Cadmer1->setRefreshRate(Settings.playout.RefHz);
    // Single shot: the preview starts a second from now and takes its file and mode from the
    // labels, so fill has to have run by then.
    Timer1->start();
}

void frmShowPNG::fill(const BarTimingRequest& request)
{
    lblMode->setText(request.mode);
    lblPNGFile->setText(request.frameFile);
    lbltop->setText(request.textTop);
    lblLeft->setText(request.textLeft);
    lblFontName->setText(request.fontName);
    lblFontSize->setText(request.fontSize);
    txtNowIn->setText(request.inSeconds);
    txtNowOut->setText(request.outSeconds);
    txtNextIn->setText(request.nextInSeconds);
    txtNextOut->setText(request.nextOutSeconds);
    showModeRows(request.mode);
}

// The now bar has no timing, the back-in bar one pair kept out of sight (no
// count to take it from), the now/next bar both rows.
void frmShowPNG::showModeRows(const QString& mode)
{
    // BREAKING shows the first row, NOWNEXT both, NOWONLY neither. For BACKIN the first frame
    // stays but its contents are hidden below, along with PLAY and the count. Text in hidden boxes
    // is kept and still goes out with OK.
    Picture2->setVisible(mode != u"NOWONLY");
    Picture1->setVisible(mode == u"NOWNEXT");
    const bool counted = mode != u"BACKIN";
    for (QWidget* w :
        std::initializer_list<QWidget*> { Label2, txtNowIn, txtNowOut, Command1, Command2, Label5, Command6 })
        w->setVisible(counted);
}

void frmShowPNG::takeOwnerPosition()
{
    // With no owner values to be had, the labels keep what fill or the arrows put there.
    const std::optional<BarTimingRequest> owner = BarPreview::ownerValues(lblMode->text());
    if (!owner) return;
    lblLeft->setText(QString::number(Vb::toInteger(Vb::Val(owner->textLeft))));
    lbltop->setText(QString::number(Vb::toInteger(Vb::Val(owner->textTop))));
}

void frmShowPNG::takeOwnerFont()
{
    // Kept apart from the position so that OK can refresh the font without touching the place.
    const std::optional<BarTimingRequest> owner = BarPreview::ownerValues(lblMode->text());
    if (!owner) return;
    lblFontName->setText(owner->fontName);
    lblFontSize->setText(owner->fontSize);
}

void frmShowPNG::drawSampleText()
{
    // Halves in the font size round to the even neighbour: 12.5 gives 12 and 13.5 gives 14. The
    // call reuses the same layer number each time, so there is one sample word to maintain.
    Cadmer1->SetTextLayer(TextLayer, QStringLiteral("Text"), position(lblLeft), position(lbltop),
        lblFontName->text(), Vb::roundHalfEven(Vb::Val(lblFontSize->text())), false, false, Yellow, -1, 0, 0);
}

void frmShowPNG::setSeconds(int seconds)
{
    m_seconds = qint16(seconds);
    Label5->setText(QString::number(m_seconds));
}

void frmShowPNG::Timer1_Timer()
{
    // PLAY calls this directly as well; stopping the timer keeps a start still pending from
    // Form_Load from running a second time.
    Timer1->stop();
    // The owner's place replaces the labels at every start, so arrow moves not yet confirmed with
    // OK are dropped when PLAY is pressed.
    takeOwnerPosition();
    takeOwnerFont();
    if (!WinPath::fileExists(checkerboard())) {
        SharedHelpers::ShowMessage(QStringLiteral("Missing Checks.JPG file in Skins folder..."));
        return;
    }
    const QString file = lblPNGFile->text();
    // Without a file the checkerboard is not opened, but the sequence layer still gets the empty
    // pattern, the word is drawn and the count runs.
    if (!file.isEmpty()) {
        Cadmer1->Open(checkerboard(), 0, 0, 0);
        Cadmer1->Play();
    }
    Cadmer1->SetSequenceLayer(SequenceLayer, sequencePattern(file), 0, 0, 0, 255, 0);
    drawSampleText();
    // Starting a running timer begins its interval again, so the first second after PLAY is a full
    // one.
    Timer2->start();
}

void frmShowPNG::Timer2_Timer() { setSeconds(Vb::toInteger(m_seconds + 1)); }

void frmShowPNG::Command6_Click()
{
    // Goes first, so the count reads 0 from the press on and not only once the player reports a
    // start.
    setSeconds(0);
    Timer1_Timer();
}

void frmShowPNG::Command5_Click()
{
    const QString code = browseCode(lblMode->text());
    if (!code.isEmpty())
        SharedHelpers::ShowBrowse(
            QStringLiteral("Select Breaking News PNG/TGA"), QStringLiteral("*.png;*.tga"), code);
}

// Takes whole seconds: pressed while the count shows 3, it writes "3". The box can also be typed
// in, and OK passes its text on as it stands.
void frmShowPNG::Command1_Click() { txtNowIn->setText(QString::number(m_seconds)); }
void frmShowPNG::Command2_Click() { txtNowOut->setText(QString::number(m_seconds)); }
void frmShowPNG::Command8_Click() { txtNextIn->setText(QString::number(m_seconds)); }
void frmShowPNG::Command7_Click() { txtNextOut->setText(QString::number(m_seconds)); }

void frmShowPNG::moveTop(int step)
{
    // Changes the label alone; the word is drawn at the new place by OK. There is no lower bound:
    // 10 with a step of -20 gives -10.
    lbltop->setText(QString::number(Vb::toInteger(position(lbltop) + step)));
}
void frmShowPNG::moveLeft(int step)
{
    lblLeft->setText(QString::number(Vb::toInteger(position(lblLeft) + step)));
}

void frmShowPNG::Command3_Click()
{
    // Font name and size are left unset, because the font belongs to the owner and is only read
    // here.
    BarTimingRequest confirmed;
    confirmed.mode = lblMode->text();
    confirmed.textLeft = QString::number(position(lblLeft));
    confirmed.textTop = QString::number(position(lbltop));
    confirmed.inSeconds = txtNowIn->text();
    confirmed.outSeconds = txtNowOut->text();
    confirmed.nextInSeconds = txtNextIn->text();
    confirmed.nextOutSeconds = txtNextOut->text();
    confirmed.frameFile = lblPNGFile->text();
    // The owner gets the values first; its font is then read back and the word redrawn at the
    // confirmed place.
    BarPreview::reply(confirmed);
    takeOwnerFont();
    drawSampleText();
}

void frmShowPNG::Command4_Click() { close(); }

// Esc is EXIT; closing is unloading, nothing asks.
void frmShowPNG::reject() { close(); }
// Replaces QDialog's handler, which would call reject; reject calls close again, and the window
// would stay open.
void frmShowPNG::closeEvent(QCloseEvent* event) { event->accept(); }
