#include "frmTBPLOpen.h"

#include "FileListBox.h"
#include "SchedulePaths.h"
#include "ScheduleWindows.h"
#include "platform/ErrorTrap.h"
#include "playlist/frmMovieData.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

frmTBPLOpen::frmTBPLOpen()
{
    setObjectName(QStringLiteral("frmTBPLOpen"));
    auto* layout = new QGridLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Movie Lists"), this), 0, 0);
    layout->addWidget(new QLabel(QStringLiteral("Ad Lists"), this), 0, 1);
    File1 = new FileListBox(QStringLiteral("File1"), this);
    File2 = new FileListBox(QStringLiteral("File2"), this);
    layout->addWidget(File1, 1, 0);
    layout->addWidget(File2, 1, 1);
    for (FileListBox* list : { File1, File2 })
        list->setPattern(QStringLiteral("*.ref"));
    layout->addWidget(new QLabel(QStringLiteral("File :"), this), 2, 0);
    lblfilename = new QLabel(this);
    lblfilename->setObjectName(QStringLiteral("lblfilename"));
    layout->addWidget(lblfilename, 2, 1);
    Command1 = new QPushButton(QStringLiteral("Open"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setEnabled(false);
    Command2 = new QPushButton(QStringLiteral("Exit"), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    layout->addWidget(Command1, 3, 0);
    layout->addWidget(Command2, 3, 1);
    ScheduleWindows::dress(this, QStringLiteral("Open List"),
        ScheduleWindows::NoCloseBox | ScheduleWindows::OnTop, Command2, QStringLiteral("\\QD-TBOpenList"));

    ErrorTrap::ignore(QStringLiteral("OPLF"), [&] { File1->setFolder(SchedulePaths::movieLists()); });
    ErrorTrap::ignore(QStringLiteral("OPLF"), [&] { File2->setFolder(SchedulePaths::adLists()); });
    const QString trap = QStringLiteral("Error in Open List ");
    ErrorTrap::connect(
        File1, &QListWidget::itemClicked, this, trap + "F1C", [this](auto&&...) { File1_Click(); });
    ErrorTrap::connect(
        File2, &QListWidget::itemClicked, this, trap + "F2C", [this](auto&&...) { File2_Click(); });
    ErrorTrap::connect(
        Command1, &QPushButton::clicked, this, trap + "OPN", [this](auto&&...) { Command1_Click(); });
    connect(Command2, &QPushButton::clicked, this, &QWidget::close);
}

void frmTBPLOpen::File1_Click()
{
    Command1->setEnabled(true);
    lblfilename->setText(SchedulePaths::movieLists() + u'\\' + File1->fileName());
}

void frmTBPLOpen::File2_Click()
{
    Command1->setEnabled(true);
    lblfilename->setText(SchedulePaths::adLists() + u'\\' + File2->fileName());
}

void frmTBPLOpen::Command1_Click()
{
    if (lblfilename->text().isEmpty()) return;
    if (frmMovieData* window = frmMovieData::loaded()) window->OpenREF(lblfilename->text(), 0);
    QCoreApplication::processEvents();
    close();
}
