#include "frmTBPLSave.h"

#include "FileListBox.h"
#include "SchedulePaths.h"
#include "ScheduleWindows.h"
#include "platform/ErrorTrap.h"
#include "platform/SafeFileName.h"
#include "platform/SharedHelpers.h"
#include "platform/WinPath.h"
#include "playlist/frmMovieData.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

frmTBPLSave::frmTBPLSave()
{
    setObjectName(QStringLiteral("frmTBPLSave"));
    auto* layout = new QVBoxLayout(this);
    auto* nameRow = new QHBoxLayout;
    layout->addLayout(nameRow);
    nameRow->addWidget(new QLabel(QStringLiteral("Name :"), this));
    Text1 = new QLineEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    nameRow->addWidget(Text1);

    auto* kind = new QGroupBox(QStringLiteral("List Type"), this);
    auto* kindRow = new QHBoxLayout(kind);
    Option1 = new QRadioButton(QStringLiteral("Movies"), kind);
    Option1->setObjectName(QStringLiteral("Option1"));
    Option2 = new QRadioButton(QStringLiteral("Full Screen Ads"), kind);
    Option2->setObjectName(QStringLiteral("Option2"));
    Option1->setChecked(true);
    kindRow->addWidget(Option1);
    kindRow->addWidget(Option2);
    layout->addWidget(kind);

    auto* lists = new QHBoxLayout;
    layout->addLayout(lists, 1);
    File1 = new FileListBox(QStringLiteral("File1"), this);
    File2 = new FileListBox(QStringLiteral("File2"), this);
    for (FileListBox* list : { File1, File2 }) {
        list->setPattern(QStringLiteral("*.ref"));
        lists->addWidget(list);
    }
    auto* buttons = new QHBoxLayout;
    layout->addLayout(buttons);
    Command1 = new QPushButton(QStringLiteral("OK"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command2 = new QPushButton(QStringLiteral("Exit"), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    buttons->addWidget(Command1);
    buttons->addWidget(Command2);
    ScheduleWindows::dress(this, QStringLiteral("Save List"),
        ScheduleWindows::NoCloseBox | ScheduleWindows::OnTop, Command2, QStringLiteral("\\QD-TBSaveList"));

    ErrorTrap::ignore(QStringLiteral("SVLF"), [&] { File1->setFolder(SchedulePaths::movieLists()); });
    ErrorTrap::ignore(QStringLiteral("SVLF"), [&] { File2->setFolder(SchedulePaths::adLists()); });
    const QString trap = QStringLiteral("Error in Save List ");
    ErrorTrap::connect(
        File1, &QListWidget::itemClicked, this, trap + "F1C", [this](auto&&...) { File1_Click(); });
    ErrorTrap::connect(
        File2, &QListWidget::itemClicked, this, trap + "F2C", [this](auto&&...) { File2_Click(); });
    ErrorTrap::connect(
        Command1, &QPushButton::clicked, this, trap + "OK", [this](auto&&...) { Command1_Click(); });
    connect(Command2, &QPushButton::clicked, this, &QWidget::close);
}

namespace {
// A list's name as typed: its file name less the extension.
QString nameOf(const QString& fileName) { return fileName.left(std::max<qsizetype>(0, fileName.size() - 4)); }
}

void frmTBPLSave::File1_Click() { Text1->setText(nameOf(File1->fileName())); }

void frmTBPLSave::File2_Click() { Text1->setText(nameOf(File2->fileName())); }

void frmTBPLSave::Command1_Click()
{
    const QString name = Text1->text();
    if (name.isEmpty()) return;
    // The name becomes a file of the chosen list folder: a bare name only.
    if (!SafeFileName::isBare(name)) {
        SharedHelpers::ShowMessage(QStringLiteral("Enter a list name only, without a folder or a drive...."));
        return;
    }
    SaveListPath
        = (Option1->isChecked() ? SchedulePaths::movieLists() : SchedulePaths::adLists()) + u'\\' + name;
    // "Xref" is a name, not an extension: only ".ref" makes a list the choosers find.
    if (!SaveListPath.endsWith(QStringLiteral(".ref"), Qt::CaseInsensitive)) SaveListPath += QStringLiteral(".REF");
    if (WinPath::fileExists(SaveListPath))
        SharedHelpers::ShowYesNo(QStringLiteral("Overwrite!"),
            "File with the name " + name + " already exists.... Do you want to overwrite it?",
            QStringLiteral("18"));
    else if (frmMovieData* window = frmMovieData::loaded())
        window->SavePL(SaveListPath, 0);
    close();
}

void frmTBPLSave::GA18()
{
    if (frmMovieData* window = frmMovieData::loaded()) window->SavePL(SaveListPath, 0);
}
