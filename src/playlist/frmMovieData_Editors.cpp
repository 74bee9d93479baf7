// The buttons that reach the editors and tools of the other subsystems. Each
// window opens modeless through Forms (a placeholder until its subsystem
// registers it); the main menu's own targets go through MenuTargets.
#include "SessionState.h"
#include "core/Forms.h"
#include "core/MenuTargets.h"
#include "frmMovieData.h"
#include "platform/ErrorTrap.h"
#include "platform/SharedHelpers.h"
#include "ui/Screenshot.h"

#include <QGridLayout>
#include <QPushButton>
#include <QTabWidget>

namespace {

// The news settings window at one of its pages.
QWidget* newsSettingsAt(int page)
{
    // The window is loaded but not brought forward; the caller decides whether to show it or only
    // to use one of its commands.
    QWidget* news
        = Forms::load(MenuTargets::windowName(MenuTargets::Target::NewsSettings), "News Based Items");
    // A window without this tab widget, such as a placeholder, is returned as it is and the page
    // is ignored.
    if (auto* pages = news->findChild<QTabWidget*>("SSTab1")) pages->setCurrentIndex(page);
    return news;
}

// The flag is read at the moment of the click, so the buttons can stay enabled off air and explain
// why nothing opens.
void showWhenOnAir(const QString& window, const QString& title, const QString& offAirMessage)
{
    if (Session.OnAirFlag == 0)
        SharedHelpers::ShowMessage(offAirMessage);
    else
        Forms::show(window, title);
}

const QString CricketOffAir = QStringLiteral("For Direct Cricket Scores, Start the Channel First");

}

// Fills the button members through their addresses. It must run before connectEditorButtons, which
// connects those buttons, and after picOnlineChanges and Picture6 have their layouts.
void frmMovieData::buildEditorButtons()
{
    // The cast is not checked at run time: the layout of picOnlineChanges has to be a grid.
    auto* online = static_cast<QGridLayout*>(picOnlineChanges->layout());
    int n = 0;
    for (auto [slot, name, caption] :
        std::initializer_list<std::tuple<QPushButton**, const char*, const char*>> {
            { &Command5, "Command5", "Set" }, { &cmdSetInfoLines, "cmdSetInfoLines", "Set" },
            { &cmdSetBNEws, "cmdSetBNEws", "Set" }, { &Command7, "Command7", "Captions" },
            { &cmdSetWeather, "cmdSetWeather", "Set" }, { &cmdSetLogos, "cmdSetLogos", "Set" },
            { &cmdSetPositions, "cmdSetPositions", "Positions" },
            { &cmdShortCuts, "cmdShortCuts", "Short Cuts" } }) {
        *slot = new QPushButton(caption, picOnlineChanges);
        (*slot)->setObjectName(name);
        // Eight buttons fill grid rows 4 and 5, four to a row; n = 5 lands in row 5, column 1.
        // Rows 0 to 3 are not used here.
        online->addWidget(*slot, 4 + n / 4, n % 4);
        ++n;
    }
    // Tool tips tell the four "Set" buttons apart.
    Command5->setToolTip("Scroll ads");
    cmdSetInfoLines->setToolTip("News lines");
    cmdSetBNEws->setToolTip("Breaking news");
    cmdSetWeather->setToolTip("Weather box");
    cmdSetLogos->setToolTip("Channel logos");
    Command2 = new QPushButton("Teleprompter", Picture6);
    Command2->setObjectName("Command2");
    Picture6->layout()->addWidget(Command2);
}

// Connects the buttons made in buildEditorButtons together with others of the window, so all of
// them must exist by now. Handlers that need Session or a target window look it up when clicked,
// not when connected.
void frmMovieData::connectEditorButtons()
{
    const QString message = QStringLiteral("Error when Opening a Window OPWN");
    // Passes the same error text with each handler, so a new button needs only its own action.
    auto on = [this, &message](QPushButton* button, std::function<void()> handler) {
        ErrorTrap::connect(button, &QPushButton::clicked, this, message, std::move(handler));
    };
    on(Command5, [] { MenuTargets::open(MenuTargets::Target::AdGroups); });
    // The pages are chosen by position: 0 for breaking news, 1 for news lines, 2 for captions.
    // Moving a tab in the news settings window means changing these numbers.
    on(cmdSetInfoLines, [] { Forms::bringForward(newsSettingsAt(1)); });
    on(cmdSetBNEws, [] { Forms::bringForward(newsSettingsAt(0)); });
    on(Command7, [] {
        // The caption editor is the news settings window's own command.
        QWidget* news = newsSettingsAt(2);
        // click() runs the command as if the user had pressed it, and the settings window itself
        // is not brought forward here. Without that button the window is shown at its captions
        // page instead.
        if (auto* edit = news->findChild<QPushButton*>("cmdEditCaptions"))
            edit->click();
        else
            Forms::bringForward(news);
    });
    on(cmdSetWeather, [] { Forms::show("frmWeather", "Weather"); });
    on(cmdSetLogos, [] { MenuTargets::open(MenuTargets::Target::ChannelLogos); });
    on(cmdSetPositions, [] { Forms::show("frmPositioning2007", "Positioning"); });
    on(cmdRandomFillers, [] { Forms::show("frmRandomList", "Random Fillers"); });
    on(cmdShortCuts, [] { Forms::show("frmToolsGoto", "Short Cuts"); });
    // Two buttons lead to the same scores window and share its off-air message.
    on(cmdCricketScores2,
        [] { showWhenOnAir("frmDirectCricketScores", "Direct Cricket Scores", CricketOffAir); });
    on(Command22, [] { showWhenOnAir("frmDirectCricketScores", "Direct Cricket Scores", CricketOffAir); });
    // There is no football score window: on air the button opens nothing.
    on(cmdFootBall, [] {
        if (Session.OnAirFlag == 0)
            SharedHelpers::ShowMessage("For Direct FootBall Scores, Start the Channel First");
    });
    on(Command2, [] { Forms::show("frmTelePromter", "Teleprompter"); });
    on(Command21, [] { Forms::show("frmAMovieWiz", "Movie Wizard"); });
    on(Command29, [] {
        SharedHelpers::ShowYesNo(
            "Clear!", "All entries of Past Playtime will be deleted...\r\nContinue Anyway?", "11");
    });
    Screenshot::attach(Picture10, QStringLiteral("\\QD-moviedata"));
}
