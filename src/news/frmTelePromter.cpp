/*
 * Runs a teleprompter from two windows: a borderless output that holds one Flash movie per
 * language, and a dialog that edits the script and steers the output. Update picks the language's
 * movie, gives it the text, puts it back at the top and shows the output. From there a 50 ms timer
 * in the output moves the selected movie by PromptGap, which the slider sets, while Up and Down
 * shift it by a fixed step. Both windows work on the same shockselect and movie tops, and closing
 * the dialog unloads the output.
 */
#include "frmTelePromter.h"

#include "core/AppGlobals.h"
#include "core/Forms.h"
#include "platform/ErrorTrap.h"
#include "render/FlashMovie.h"
#include "render/FlashTemplates.h"
#include "platform/TextFile.h"
#include "platform/WinPath.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QGridLayout>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSlider>
#include <QTimer>

namespace {

// Positions are kept in twips, 15 to a pixel, and divided only when a widget is placed.
constexpr int Twips = 15;
// 15360 / 15 is 1024 pixels, the width the output window starts with.
constexpr int ScreenStepTwips = 15360;
// About 6.7 pixels. As the twips are kept whole, steps from 0 land on pixels 6, 13 and 20 and no
// fraction is lost.
constexpr int ManualStep = 100;
// Fonts, Movies and the entries of Combo1 share one index (0 English, 1 Hindi/Marathi, 2 Gujrati),
// so a change of order must be made in all three.
const char* const Fonts[] = { "Arial", "Kruti Dev 060", "GujratiLys 070" };
constexpr FlashTemplate Movies[]
    = { FlashTemplate::PrompterEnglish, FlashTemplate::PrompterHindi, FlashTemplate::PrompterGujarati };

QString scriptFolder() { return App.DataFolder + QStringLiteral("\\NewsText"); }

}

frmMirror::frmMirror()
{
    setObjectName(QLatin1String(WindowName));
    setWindowFlags(Qt::FramelessWindowHint | Qt::Tool);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, QColor(0, 0, 128));
    setPalette(palette);
    resize(1024, 768);
    // All three movies are loaded up front and lie on top of each other, so changing language only
    // needs a raise.
    for (size_t i = 0; i < mirrorflash.size(); ++i) {
        mirrorflash[i] = new FlashMovie(this);
        mirrorflash[i]->loadTemplate(Movies[i]);
        placeMovie(int(i), MovieTop);
    }
    Timer1 = new QTimer(this);
    Timer1->setInterval(50);
    ErrorTrap::connect(
        Timer1, &QTimer::timeout, this, QStringLiteral("Prompter"), [this] { Timer1_Timer(); });
}

void frmMirror::Form_Load()
{
    mirrorflash[size_t(shockselect)]->move(0, mirrorflash[size_t(shockselect)]->y());
    // Runs for as long as the window exists, shown or hidden; whether anything moves depends on
    // PromptGap alone.
    Timer1->start();
}

void frmMirror::placeMovie(int movie, int topTwips)
{
    // The exact top is stored because the widget's own position is rounded to pixels; scrolling
    // from that would lose small steps.
    m_top[size_t(movie)] = topTwips;
    mirrorflash[size_t(movie)]->setGeometry(
        MovieLeft / Twips, topTwips / Twips, MovieWidth / Twips, MovieHeight / Twips);
}

void frmMirror::Timer1_Timer()
{
    // The gap is in twips per tick, 20 ticks a second. From a top of 0, a gap of 4 gives 4, 8, 12
    // and 16, so the first pixel of movement comes at the fourth tick.
    if (PromptGap != 0) placeMovie(shockselect, m_top[size_t(shockselect)] + PromptGap);
}

// Screen n of the machine when it has one, else the fixed 1024-pixel step.
void frmMirror::placeOnScreen(int screen)
{
    const QList<QScreen*> screens = QGuiApplication::screens();
    // Screens count from 1 here and from 0 in Qt's list, whose first entry is the primary screen.
    if (screen >= 1 && screen <= screens.size()) {
        setGeometry(screens[screen - 1]->geometry());
        return;
    }
    // Screen 1 goes to x 0, screen 2 to 1024 and screen 3 to 2048. Only the position changes; the
    // size stays as it was.
    move((screen - 1) * ScreenStepTwips / Twips, 0);
}

frmTelePromter::frmTelePromter()
{
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QLatin1String(WindowName));
    setWindowTitle(QStringLiteral("TelePrompter"));
    Text1 = new QPlainTextEdit(QStringLiteral("Good evening, and welcome to the news."), this);
    File1 = new QListWidget(this);
    Command1 = new QPushButton(QStringLiteral("Refresh"), this);
    Combo1 = new QComboBox(this);
    Combo1->setEditable(true);
    for (int i = 0; i < 3; ++i)
        chkOutOption[size_t(i)] = new QRadioButton(QStringLiteral("Output Screen %1").arg(i + 1), this);
    // Set before the buttons are connected, so chkOutOption_Click does not run during
    // construction.
    chkOutOption[0]->setChecked(true);
    cmdStart = new QPushButton(QStringLiteral("Start"), this);
    cmdStop = new QPushButton(QStringLiteral("Stop"), this);
    cmdDown = new QPushButton(QStringLiteral("Down"), this);
    cmdUP = new QPushButton(QStringLiteral("Up"), this);
    cmdSend = new QPushButton(QStringLiteral("Update"), this);
    cmdCancel = new QPushButton(QStringLiteral("Exit"), this);
    Slider1 = new QSlider(Qt::Horizontal, this);
    Slider1->setRange(0, 100);
    Slider1->setPageStep(5);
    Label3 = new QLabel(QStringLiteral("0"), this);

    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("News Items"), this), 0, 0);
    grid->addWidget(File1, 1, 0, 6, 1);
    grid->addWidget(Command1, 7, 0);
    grid->addWidget(Text1, 0, 1, 8, 3);
    grid->addWidget(new QLabel(QStringLiteral("Select Language"), this), 0, 4);
    grid->addWidget(Combo1, 1, 4);
    for (int i = 0; i < 3; ++i)
        grid->addWidget(chkOutOption[size_t(i)], 2 + i, 4);
    grid->addWidget(new QLabel(QStringLiteral("Auto Scroll"), this), 5, 4);
    grid->addWidget(Slider1, 6, 4);
    grid->addWidget(Label3, 6, 5);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : { cmdStart, cmdStop, cmdDown, cmdUP, cmdSend, cmdCancel })
        buttons->addWidget(b);
    grid->addLayout(buttons, 8, 0, 1, 6);

    const QString trap = QStringLiteral("Error in teleprompter");
    ErrorTrap::connect(File1, &QListWidget::itemClicked, this, trap, [this] { File1_Click(); });
    ErrorTrap::connect(Command1, &QPushButton::clicked, this, trap, [this] { Command1_Click(); });
    ErrorTrap::connect(Combo1, &QComboBox::activated, this, trap, [this] { Combo1_Click(); });
    // toggled fires for the button that goes off as well as for the one that goes on; only the
    // latter names the new screen.
    for (int i = 0; i < 3; ++i)
        ErrorTrap::connect(chkOutOption[size_t(i)], &QRadioButton::toggled, this, trap, [this, i](bool on) {
            if (on) chkOutOption_Click(i);
        });
    ErrorTrap::connect(cmdSend, &QPushButton::clicked, this, trap, [this] { cmdSend_Click(); });
    ErrorTrap::connect(cmdStart, &QPushButton::clicked, this, trap, [this] { cmdStart_Click(); });
    ErrorTrap::connect(cmdStop, &QPushButton::clicked, this, trap, [this] { cmdStop_Click(); });
    ErrorTrap::connect(cmdUP, &QPushButton::clicked, this, trap, [this] { cmdUP_Click(); });
    ErrorTrap::connect(cmdDown, &QPushButton::clicked, this, trap, [this] { cmdDown_Click(); });
    ErrorTrap::connect(Slider1, &QSlider::valueChanged, this, trap, [this] { Slider1_Scroll(); });
    ErrorTrap::connect(cmdCancel, &QPushButton::clicked, this, trap, [this] { cmdCancel_Click(); });
    // Must come after the controls are made: findChildren sees only those that exist now, and one
    // added later would not pass its Up and Down keys to the prompter.
    installEventFilter(this);
    for (QWidget* control : findChildren<QWidget*>())
        control->installEventFilter(this);
}

// Fetches the output by name through Forms, so no pointer is kept here that could outlive the
// window.
frmMirror& frmTelePromter::mirror() { return *Forms::load<frmMirror>(QLatin1String(frmMirror::WindowName)); }

void frmTelePromter::Form_Load()
{
    Command1_Click();
    Combo1->clear();
    Combo1->addItems(
        { QStringLiteral("English"), QStringLiteral("Hindi/Marathi"), QStringLiteral("Gujrati") });
    // Selecting from code does not emit activated, so Combo1_Click does not run and the editor
    // keeps its present font.
    Combo1->setCurrentIndex(0);
    frmMirror& output = mirror();
    output.shockselect = 0;
    output.mirrorflash[0]->SetVariable(QStringLiteral("txttext"), Text1->toPlainText());
    output.placeMovie(0, frmMirror::MovieTop);
    // Needed because the other two movies were created later and therefore lie above this one.
    output.mirrorflash[0]->raise();
}

void frmTelePromter::Command1_Click()
{
    // Cleared outside the trap: if reading the folder fails, the list is left empty and shows no
    // stale names.
    File1->clear();
    ErrorTrap::ignore(QStringLiteral("PROMPTER"), [this] {
        QDir folder(WinPath::toLocal(scriptFolder()));
        File1->addItems(
            folder.entryList({ QStringLiteral("*.txt") }, QDir::Files, QDir::Name | QDir::IgnoreCase));
    });
}

// A script is plain text: each line of the file is one line of the script,
// commas and numbers as written; empty lines before the first text are dropped.
void frmTelePromter::File1_Click()
{
    if (!File1->currentItem()) return;
    QStringList lines = TextFile::readLines(scriptFolder() + u'\\' + File1->currentItem()->text());
    // Lines of "", "  ", "Title", "", "Text" become "Title", "", "Text": blank lines further down
    // are kept.
    while (!lines.isEmpty() && lines.first().trimmed().isEmpty())
        lines.removeFirst();
    Text1->setPlainText(lines.join(u'\n'));
}

void frmTelePromter::Combo1_Click()
{
    const int language = Combo1->currentIndex();
    // Changes only the editor's font. The output keeps its language until Update is pressed.
    if (language < 0 || language > 2) return;
    QFont font = Text1->font();
    font.setFamily(QLatin1String(Fonts[language]));
    Text1->setFont(font);
}

int frmTelePromter::outputScreen() const
{
    for (int i = 0; i < 3; ++i)
        if (chkOutOption[size_t(i)]->isChecked()) return i + 1;
    return 1;
}

void frmTelePromter::chkOutOption_Click(int index)
{
    // Uses find, not mirror(), so choosing a screen does not create an output; without one, the
    // choice is read from the buttons at Start.
    if (frmMirror* output = Forms::find<frmMirror>(QLatin1String(frmMirror::WindowName)))
        output->placeOnScreen(index + 1);
}

void frmTelePromter::cmdSend_Click()
{
    frmMirror& output = mirror();
    // The box is editable, so the typed text is looked up again. Text that matches no entry gives
    // -1, and the output stays on its present language.
    const int language = Combo1->findText(Combo1->currentText());
    if (language >= 0 && language <= 2) {
        // Has to be set before the movie is fetched below, as everything after it works on the
        // selected movie.
        output.shockselect = language;
        QCoreApplication::processEvents();
    }
    FlashMovie* movie = output.mirrorflash[size_t(output.shockselect)];
    movie->raise();
    movie->SetVariable(QStringLiteral("txttext"), Text1->toPlainText());
    // Sends a fresh text to the starting place, and also undoes any scroll tick that ran during
    // processEvents.
    output.placeMovie(output.shockselect, frmMirror::MovieTop);
    cmdStart_Click();
}

void frmTelePromter::cmdStart_Click()
{
    frmMirror& output = mirror();
    // Placed before it is shown, so the output does not flash up on another screen. The movie's
    // top is left alone, so Start goes on from where the text stood.
    output.placeOnScreen(outputScreen());
    output.show();
}

// Hides without unloading: the text, the language and the gap are still there for the next Start.
void frmTelePromter::cmdStop_Click() { mirror().hide(); }

void frmTelePromter::cmdUP_Click()
{
    frmMirror& output = mirror();
    output.placeMovie(output.shockselect, output.movieTop(output.shockselect) - ManualStep);
}

void frmTelePromter::cmdDown_Click()
{
    frmMirror& output = mirror();
    output.placeMovie(output.shockselect, output.movieTop(output.shockselect) + ManualStep);
}

void frmTelePromter::Slider1_Scroll()
{
    // Follows valueChanged, so dragging, clicking and keys all count. At 0 the movie stands still;
    // the range of 0 to 100 fits the 16-bit gap.
    Label3->setText(QString::number(Slider1->value()));
    mirror().PromptGap = qint16(Slider1->value());
}

bool frmTelePromter::eventFilter(QObject* watched, QEvent* event)
{
    // A key a control passes on reaches this window again: act on it once, where it was sent.
    QWidget* target = focusWidget() ? focusWidget() : this;
    if (event->type() == QEvent::KeyPress && watched == target) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Called straight from the event filter, outside the trapped connections, so these calls
        // bring their own error trap.
        if (key == Qt::Key_Down)
            ErrorTrap::show(QStringLiteral("Error in teleprompter"), [this] { cmdDown_Click(); });
        else if (key == Qt::Key_Up)
            ErrorTrap::show(QStringLiteral("Error in teleprompter"), [this] { cmdUP_Click(); });
    }
    // The key is not swallowed: after the movie has moved, the control in focus still gets it, so
    // the cursor in the script moves as well.
    return QDialog::eventFilter(watched, event);
}

void frmTelePromter::cmdCancel_Click() { close(); }

// Esc is Exit. Closing is unloading: the dialog's own close would ask reject
// again and keep the window open.
void frmTelePromter::reject() { close(); }

// However the window goes, the borderless output goes first: it has no close
// button of its own.
void frmTelePromter::closeEvent(QCloseEvent* event)
{
    Forms::unload(QLatin1String(frmMirror::WindowName));
    event->accept();
}
