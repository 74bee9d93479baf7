/*
 * Runs the window where the operator makes, opens or deletes an ad group, a .sc file in the
 * scripts folder. Label4 holds the chosen file name, and opening and deleting start from it.
 * Questions do not return an answer in place: each carries a short code, and registerReplies ties
 * that code to the method that goes on. Making and opening both pass through whenBuilderFree, so
 * that unsaved edits in the builder are not dropped unasked, and end in showBuilder. The list is
 * read again whenever the window becomes active.
 */
#include "frmScriptsForEdit.h"

#include "AdGroupFile.h"
#include "core/AppGlobals.h"
#include "core/Forms.h"
#include "core/Settings.h"
#include "engine/Links.h"
#include "engine/ScrollBandLink.h"
#include "frmMakeScript.h"
#include "platform/ErrorTrap.h"
#include "platform/SafeFileName.h"
#include "platform/SharedHelpers.h"
#include "platform/VbValue.h"
#include "platform/WinPath.h"
#include "playlist/SessionState.h"
#include "schedule/FileListBox.h"
#include "ui/Screenshot.h"
#include "ui/Twips.h"
#include "ui/WindowIcon.h"
#include "ui/frmLoading.h"

#include <QCoreApplication>
#include <QDate>
#include <QEvent>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <utility>

namespace {

const QString tag = QStringLiteral("Error when choosing an Ad Group SCED");

QString scriptsFolder() { return App.DataFolder + QStringLiteral("\\scripts"); }

// Looks the window up at the time of the answer. It closes and deletes itself, so a reply may
// arrive when there is nothing left to call.
frmScriptsForEdit* chooser()
{
    return Forms::find<frmScriptsForEdit>(QLatin1String(frmScriptsForEdit::WindowName));
}

// Reports a builder that is already loaded, or null. whenBuilderFree needs this one, as asking
// about unsaved edits makes sense just for a builder that exists; builder() is for when one is
// needed in any case.
frmMakeScript* loadedBuilder()
{
    return Forms::find<frmMakeScript>(QLatin1String(frmMakeScript::WindowName));
}
frmMakeScript* builder() { return Forms::load<frmMakeScript>(QLatin1String(frmMakeScript::WindowName)); }

// Takes the group name without its extension: "News" puts "News" in lblSeqFile and "News.sc" in
// Label5. The rows must already be in the builder, since this sets names and nothing else.
void showBuilder(const QString& group)
{
    frmMakeScript* b = builder();
    b->lblSeqFile->setText(group);
    b->Label5->setText(group + QStringLiteral(".sc"));
    b->show();
    b->raise();
}

}

frmScriptsForEdit::frmScriptsForEdit()
{
    setObjectName(QLatin1String(WindowName));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(twips(3900), twips(7395));
    Screenshot::attach(this, QStringLiteral("\\ad-ScriptEdit.bmp"));
    auto* column = new QVBoxLayout(this);
    auto button = [&](const char* caption, const char* name) {
        auto* b = new QPushButton(QString::fromLatin1(caption), this);
        b->setObjectName(QLatin1String(name));
        column->addWidget(b);
        return b;
    };
    Command2 = button("&Make New Group", "Command2");
    Label3 = new QLabel(QStringLiteral("OR"), this);
    Label3->setAlignment(Qt::AlignCenter);
    column->addWidget(Label3);
    Command1 = button("&Open Existing Group", "Command1");
    Command8 = button("&Delete Existing Group", "Command8");
    File1 = new FileListBox(QStringLiteral("File1"), this);
    column->addWidget(File1, 1);
    Label4 = new QLabel(this);
    Label4->setObjectName(QStringLiteral("Label4"));
    Label4->setStyleSheet(QStringLiteral("color: rgb(255, 0, 0);"));
    column->addWidget(Label4);
    Command9 = button("Open &Painter", "Command9");
    // Hidden until Form_Load has looked at the edition.
    Command9->hide();
    Command3 = button("E&xit", "Command3");
    Command3->setShortcut(QKeySequence(Qt::Key_Escape));

    // Each button's handler runs inside the error trap under the shared tag, so handlers need no
    // error handling of their own.
    auto on = [this](QPushButton* b, void (frmScriptsForEdit::*handler)()) {
        ErrorTrap::connect(b, &QPushButton::clicked, this, tag, [this, handler] { (this->*handler)(); });
    };
    on(Command2, &frmScriptsForEdit::Command2_Click);
    on(Command1, &frmScriptsForEdit::Command1_Click);
    on(Command8, &frmScriptsForEdit::Command8_Click);
    on(Command9, &frmScriptsForEdit::Command9_Click);
    on(Command3, &frmScriptsForEdit::Command3_Click);
    // A click or the arrow keys choose a group; a refresh that empties the list keeps the name.
    ErrorTrap::connect(File1, &QListWidget::itemClicked, this, tag, [this] { File1_Click(); });
    ErrorTrap::connect(File1, &QListWidget::currentRowChanged, this, tag, [this](int row) {
        if (row >= 0) File1_Click();
    });
}

frmScriptsForEdit::~frmScriptsForEdit() = default;

// Separate from the constructor, which just builds and connects the controls. An error while
// setting the folder is ignored, so the window still opens.
void frmScriptsForEdit::Form_Load()
{
    Command9->setVisible(App.EditionMovie || App.EditionLive);
    IconMain::SetIcon(this, QStringLiteral("AAA"), false);
    setWindowTitle(QStringLiteral("Open Ad Group"));
    File1->setPattern(QStringLiteral("*.sc"));
    ErrorTrap::ignore(QStringLiteral("SCEDLOAD"), [this] { File1->setFolder(scriptsFolder()); });
}

void frmScriptsForEdit::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // Qt sends this event on gaining and on losing activation; isActiveWindow keeps the gain. The
    // trap matters here because an exception must not pass through Qt's event handling.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        ErrorTrap::show(tag, [this] { Form_Activate(); });
}

void frmScriptsForEdit::Form_Activate()
{
    File1->refresh();
    // The group the scroll band plays comes up selected (its name exactly);
    // without it, the last group stays selected.
    ErrorTrap::ignore(QStringLiteral("SCEDACT"), [this] {
        // File1_Click is called for each row so that Label4 follows the selection even when the
        // row did not change. With a.sc, b.sc and c.sc, and b.sc playing, the loop stops at row 1
        // with "b.sc" in the label.
        for (int i = 0; i < File1->count(); ++i) {
            File1->setCurrentRow(i);
            File1_Click();
            if (File1->item(i)->text() == Settings.scroll.ScrollFileForSession) break;
        }
    });
}

void frmScriptsForEdit::File1_Click() { Label4->setText(File1->fileName()); }

// A builder that is not loaded, or whose lblChanged is "0", has nothing to lose, so the step runs
// before this returns. Otherwise it is kept until GANG, and a later request replaces it. Steps
// must therefore hold copies of what they need, not references to locals.
void frmScriptsForEdit::whenBuilderFree(std::function<void()> step)
{
    const frmMakeScript* open = loadedBuilder();
    if (!open || open->lblChanged->text() == QLatin1String("0")) {
        step();
        return;
    }
    m_waiting = std::move(step);
    SharedHelpers::ShowYesNo(QStringLiteral("Ad Group"),
        QStringLiteral("Ad File is not saved after changes...\n Drop the changes?"), QStringLiteral("NG"));
}

void frmScriptsForEdit::GANG()
{
    // The stored step is taken out before it runs, so a second reply finds nothing to do and the
    // step may itself store a new one.
    if (auto step = std::exchange(m_waiting, {})) step();
}

void frmScriptsForEdit::Command2_Click()
{
    SharedHelpers::ShowInputBox(
        QStringLiteral("Ad Group Name"), QStringLiteral("Enter New Group Name :"), QStringLiteral("GN"));
}

// Goes on with the typed group name. A blank name ends quietly; one with path signs or one already
// in use gets a message, and the operator has to start again.
void frmScriptsForEdit::GoAheadGN(const QString& name)
{
    if (Vb::Trim(name).isEmpty()) return;
    if (!SafeFileName::isBare(name)) {
        SharedHelpers::ShowMessage(
            QStringLiteral("Please enter a group name without a folder, drive or path signs."));
        return;
    }
    if (WinPath::fileExists(scriptsFolder() + u'\\' + name + QStringLiteral(".sc"))) {
        SharedHelpers::ShowMessage(QStringLiteral(
            "Group file by that name already exists... please try again with a different Group filename"));
        return;
    }
    whenBuilderFree([name] {
        // A new group starts empty, whatever the builder held before.
        frmMakeScript* b = builder();
        b->clearEntries();
        // Marks the builder as unchanged, so the next whenBuilderFree does not ask about edits
        // that were just dropped.
        b->lblChanged->setText(QStringLiteral("0"));
        showBuilder(name);
    });
}

void frmScriptsForEdit::Command1_Click()
{
    if (Label4->text().isEmpty()) {
        SharedHelpers::ShowMessage(QStringLiteral("Please select a Group file below..."));
        return;
    }
    const QString file = Label4->text();
    whenBuilderFree([this, file] {
        // The selection may have moved while the question was open. GetVarsFromSeq reads Label4,
        // so going on would show one group's rows under another group's name.
        if (Label4->text() != file) return;
        GetVarsFromSeq();
        // Takes ".sc" off: "News.sc" becomes "News", the form showBuilder expects.
        showBuilder(file.left(file.size() - 3));
    });
}

// Loads the group named in Label4 into the builder's grid, with today's date deciding what toGrid
// is given to work from. The two lists run in step: notDue[i] belongs to cells[i], so a row has to
// be added to both.
void frmScriptsForEdit::GetVarsFromSeq()
{
    frmMakeScript* b = builder();
    // The grid holds only the group read now.
    b->clearEntries();
    b->lblChanged->setText(QStringLiteral("0"));
    const QList<AdGroupRow> rows = AdGroupFile::toGrid(
        AdGroupFile::read(scriptsFolder() + u'\\' + Label4->text()), QDate::currentDate());
    QList<QStringList> cells;
    QList<bool> notDue;
    for (const AdGroupRow& row : rows) {
        cells << row.cells;
        notDue << row.notDue;
    }
    b->setEntries(cells, notDue);
}

void frmScriptsForEdit::Command8_Click()
{
    if (Label4->text().isEmpty()) {
        SharedHelpers::ShowMessage(QStringLiteral("Please select a Group file below..."));
        return;
    }
    // The name is kept apart from Label4 because Form_Activate selects a row anew when the window
    // becomes active again after the question.
    m_deleteAsked = Label4->text();
    SharedHelpers::ShowYesNo(QStringLiteral("Delete"),
        QStringLiteral("Delete ") + m_deleteAsked + QStringLiteral(" ?"), QStringLiteral("2"));
}

// 6 is the Yes answer; any other leaves the file alone. Taking the name out makes a repeated Yes
// harmless, and the empty test keeps the path from being the scripts folder itself.
void frmScriptsForEdit::GA2(qint32 answer)
{
    if (answer != 6) return;
    const QString group = std::exchange(m_deleteAsked, {});
    const QString path = scriptsFolder() + u'\\' + group;
    if (!group.isEmpty() && WinPath::fileExists(path)) QFile::remove(WinPath::toLocal(path));
    File1->refresh();
}

void frmScriptsForEdit::Command9_Click()
{
    frmLoading::Show();
    // Lets the loading notice appear before the painter is built, which holds this thread. The
    // second call lets the painter draw itself before the notice goes.
    QCoreApplication::processEvents();
    QWidget* painter = Forms::show(QStringLiteral("frmPainter"), QStringLiteral("Painter"));
    painter->setWindowTitle(App.EditionDisplayName + QStringLiteral(" - Painter"));
    QCoreApplication::processEvents();
    frmLoading::Unload();
}

void frmScriptsForEdit::Command3_Click()
{
    if (Session.OutputWindowActive == -1 && Links::call(&ScrollBandLink::ScrollState) == 1)
        Links::call(&ScrollBandLink::ShowScrollsOnly);
    close();
}

// The codes must match those given with the questions: "GN" for the group name, "2" for deleting,
// "NG" for dropping edits. The routes hold no window, so they stay valid when the chooser is
// closed and opened again.
void frmScriptsForEdit::registerReplies()
{
    ReplyRoutes::setInput(QStringLiteral("GN"), [](QString& name) {
        if (frmScriptsForEdit* w = chooser()) w->GoAheadGN(name);
    });
    ReplyRoutes::setYesNo(QStringLiteral("2"), [](qint32& answer) {
        if (frmScriptsForEdit* w = chooser()) w->GA2(answer);
    });
    ReplyRoutes::setYesNo(QStringLiteral("NG"), [](qint32&) {
        if (frmScriptsForEdit* w = chooser()) w->GANG();
    });
}
