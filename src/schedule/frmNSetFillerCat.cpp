#include "frmNSetFillerCat.h"

#include "DayCommands.h"
#include "DaySchedulePanel.h"
#include "ScheduleWindows.h"
#include "core/Settings.h"
#include "platform/ErrorTrap.h"
#include "platform/VbValue.h"
#include "playlist/frmMovieData.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

frmNSetFillerCat::frmNSetFillerCat()
{
    setObjectName(QStringLiteral("frmNSetFillerCat"));
    auto* layout = new QGridLayout(this);
    Combo1 = new QComboBox(this);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    Combo1->setEditable(true);
    layout->addWidget(Combo1, 0, 0, 1, 2);
    layout->addWidget(new QLabel(QStringLiteral("For Hours :"), this), 1, 0);
    Text4 = new QLineEdit(this);
    Text4->setObjectName(QStringLiteral("Text4"));
    Text4->setMaxLength(2);
    layout->addWidget(Text4, 1, 1);
    Command1 = new QPushButton(QStringLiteral("OK"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command2 = new QPushButton(QStringLiteral("Cancel"), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    layout->addWidget(Command1, 2, 0);
    layout->addWidget(Command2, 2, 1);
    ScheduleWindows::dress(this, QStringLiteral("Set Filler Category"),
        ScheduleWindows::NoCloseBox | ScheduleWindows::OnTop, Command2,
        QStringLiteral("\\QD-SetFillerCategory"));

    Settings.run.CategoryNames[11] = QStringLiteral("ADS");
    for (int n = 1; n <= 11; ++n)
        Combo1->addItem("Category " + QString::number(n) + " - " + Settings.run.CategoryNames[n]);
    if (frmMovieData* window = frmMovieData::loaded())
        for (int k = 1; k <= window->Combo1->count(); ++k)
            Combo1->addItem("Extra Cat " + QString::number(k) + " - " + window->Combo1->itemText(k - 1));
    Combo1->setCurrentIndex(-1);
    Combo1->setEditText(QStringLiteral("Select"));

    const QString trap = QStringLiteral("Error in Set Filler Category ");
    ErrorTrap::connect(
        Combo1, &QComboBox::activated, this, trap + "CMB", [this](int index) { Combo1_Click(index); });
    ErrorTrap::connect(
        Command1, &QPushButton::clicked, this, trap + "OK", [this](auto&&...) { Command1_Click(); });
    connect(Command2, &QPushButton::clicked, this, &QWidget::close);
}

void frmNSetFillerCat::Combo1_Click(int index) { FillerCatCode = DayCommands::fillerCodeAt(index); }

void frmNSetFillerCat::Command1_Click()
{
    // OK before a category is chosen writes nothing.
    if (FillerCatCode == 0) return;
    if (DaySchedulePanel* panel = DaySchedulePanel::find())
        panel->fillFiller(Vb::Val(Text4->text()), Combo1->currentText(), FillerCatCode);
    close();
}
