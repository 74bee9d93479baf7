#include "frmTBPLSelect.h"

#include "DaySchedulePanel.h"
#include "FileListBox.h"
#include "ScheduleWindows.h"
#include "core/Forms.h"
#include "platform/ErrorTrap.h"
#include "platform/RuntimeError.h"
#include "platform/SharedHelpers.h"
#include "platform/VbValue.h"
#include "platform/WinPath.h"
#include "ui/Twips.h"

#include <QCheckBox>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

frmTBPLSelect::frmTBPLSelect()
{
    setObjectName(QStringLiteral("frmTBPLSelect"));
    auto* layout = new QVBoxLayout(this);
    Label1 = new QLabel(QStringLiteral("Movie Lists"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    lblFTYPE = new QLabel(QStringLiteral("M"), this);
    lblFTYPE->setObjectName(QStringLiteral("lblFTYPE"));
    lblFTYPE->hide();
    Label4 = new QLabel(this);
    Label4->setObjectName(QStringLiteral("Label4"));
    Label4->hide();
    File1 = new FileListBox(QStringLiteral("File1"), this);
    File1->setPattern(QStringLiteral("*.ref"));
    layout->addWidget(Label1);
    layout->addWidget(File1, 1);

    Picture1 = new QWidget(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    auto* live = new QHBoxLayout(Picture1);
    Check1 = new QCheckBox(QStringLiteral("LIVE"), Picture1);
    Check1->setObjectName(QStringLiteral("Check1"));
    text1 = new QLineEdit(Picture1);
    text1->setObjectName(QStringLiteral("text1"));
    Text2 = new QLineEdit(Picture1);
    Text2->setObjectName(QStringLiteral("Text2"));
    for (QLineEdit* box : { text1, Text2 })
        box->setMaxLength(2);
    live->addWidget(Check1);
    live->addWidget(new QLabel(QStringLiteral("HH:MM"), Picture1));
    live->addWidget(text1);
    live->addWidget(Text2);
    layout->addWidget(Picture1);

    auto* buttons = new QHBoxLayout;
    layout->addLayout(buttons);
    auto make = [&](QPushButton*& b, const char* name, const char* caption) {
        b = new QPushButton(QString::fromLatin1(caption), this);
        b->setObjectName(QString::fromLatin1(name));
        buttons->addWidget(b);
    };
    make(Command2, "Command2", "Select");
    make(Command4, "Command4", "Delete");
    make(Command1, "Command1", "Make New");
    make(Command5, "Command5", "Refresh");
    make(Command3, "Command3", "Exit");
    Command2->setEnabled(false);
    Command4->setEnabled(false);
    ScheduleWindows::dress(this, QStringLiteral("Select List"), ScheduleWindows::NoCloseBox, Command3,
        QStringLiteral("\\QD-TBSelectList"));

    const QString trap = QStringLiteral("Error in Select List ");
    ErrorTrap::connect(
        File1, &QListWidget::itemClicked, this, trap + "F1C", [this](auto&&...) { File1_Click(); });
    ErrorTrap::connect(
        File1, &QListWidget::itemDoubleClicked, this, trap + "F1D", [this](auto&&...) { File1_DblClick(); });
    ErrorTrap::connect(
        Check1, &QCheckBox::toggled, this, trap + "CHK", [this](auto&&...) { Check1_Click(); });
    ErrorTrap::connect(
        text1, &QLineEdit::editingFinished, this, trap + "HRS", [this](auto&&...) { text1_LostFocus(); });
    ErrorTrap::connect(
        Text2, &QLineEdit::editingFinished, this, trap + "MIN", [this](auto&&...) { Text2_LostFocus(); });
    ErrorTrap::connect(
        Command2, &QPushButton::clicked, this, trap + "SEL", [this](auto&&...) { Command2_Click(); });
    ErrorTrap::connect(
        Command4, &QPushButton::clicked, this, trap + "DEL", [this](auto&&...) { Command4_Click(); });
    ErrorTrap::connect(
        Command1, &QPushButton::clicked, this, trap + "NEW", [this](auto&&...) { Command1_Click(); });
    ErrorTrap::connect(
        Command5, &QPushButton::clicked, this, trap + "REF", [this](auto&&...) { Command5_Click(); });
    connect(Command3, &QPushButton::clicked, this, &QWidget::close);
}

// A box that has the focus loses it while the window is taken down: its
// handler must not run on a window that is half gone.
frmTBPLSelect::~frmTBPLSelect()
{
    for (QLineEdit* box : { text1, Text2 })
        box->disconnect(this);
}

void frmTBPLSelect::chooseFrom(const QString& folder, const QString& heading, const QString& kind)
{
    Label1->setText(heading);
    lblFTYPE->setText(kind);
    const bool ads = kind == u"A";
    Picture1->setVisible(!ads);
    if (ads) File1->setFixedHeight(twips(3690));
    ErrorTrap::show(QStringLiteral("Error in Select List FLD"), [&] { File1->setFolder(folder); });
}

void frmTBPLSelect::File1_Click()
{
    Command2->setEnabled(true);
    Command4->setEnabled(true);
    Label4->setText(File1->fileName());
}

void frmTBPLSelect::File1_DblClick()
{
    File1_Click();
    Command2->click();
}

void frmTBPLSelect::Check1_Click()
{
    if (Check1->isChecked()) Command2->setEnabled(true);
}

void frmTBPLSelect::text1_LostFocus()
{
    if (Vb::Val(text1->text()) > 99) text1->setText(QStringLiteral("0"));
}

void frmTBPLSelect::Text2_LostFocus()
{
    if (Vb::Val(Text2->text()) > 59) Text2->setText(QStringLiteral("0"));
}

void frmTBPLSelect::Command2_Click()
{
    const double hours = Vb::Val(text1->text());
    if (hours > 8) {
        SharedHelpers::ShowMessage(QStringLiteral("Duration Cannot be more than 8 hours"));
        return;
    }
    DaySchedulePanel* panel = DaySchedulePanel::find();
    if (Check1->isChecked()) {
        const double seconds = Vb::roundHalfEven(hours * 3600 + Vb::Val(Text2->text()) * 60);
        if (seconds != 0 && panel)
            panel->REFSelected(
                QStringLiteral("LIVE+"), QStringLiteral("LIVE+"), QStringLiteral("M"), qint32(seconds));
        return;
    }
    const QString name = File1->fileName();
    if (name.isEmpty() || !panel) return;
    struct Busy {
        Busy() { ListSelectBusy = 1; }
        ~Busy() { ListSelectBusy = 0; }
    } busy;
    panel->REFSelected(File1->folder() + u'\\' + name, name, lblFTYPE->text(), 0);
}

void frmTBPLSelect::Command4_Click()
{
    SharedHelpers::ShowYesNo(
        QStringLiteral("Clear!"), QStringLiteral("Delete this playlist?"), QStringLiteral("12"));
}

void frmTBPLSelect::GA12()
{
    auto* window = Forms::find<frmTBPLSelect>(QStringLiteral("frmTBPLSelect"));
    if (!window) return;
    const QString path = window->File1->folder() + u'\\' + window->Label4->text();
    if (window->Label4->text().isEmpty() || !WinPath::fileExists(path)) raiseError(Err::FileNotFound);
    if (!QFile::remove(WinPath::toLocal(path))) raiseError(Err::PathFileAccess);
    window->File1->refresh();
    window->Command4->setEnabled(false);
    window->Command2->setEnabled(false);
}

void frmTBPLSelect::Command1_Click()
{
    if (DaySchedulePanel* panel = DaySchedulePanel::find()) panel->Command42_Click();
    close();
}

void frmTBPLSelect::Command5_Click() { File1->refresh(); }
