/*
 * Lets the operator edit one playlist entry's instruction file. Loading puts the file's values
 * into labels and turns the six-digit code into check boxes; after that each toggle rebuilds the
 * code label, and OK writes the labels back. The labels are thus the data that gets saved, and the
 * boxes are a view of one of them. ChecksReady keeps the boxes from rewriting the code while the
 * program itself sets them.
 */
#include "frmVideoInstructions.h"

#include "ads/AdRequests.h"
#include "core/Forms.h"
#include "engine/ItemInstructions.h"
#include "platform/ErrorTrap.h"
#include "platform/ProfileFile.h"
#include "platform/SharedHelpers.h"
#include "platform/VbValue.h"
#include "platform/WinPath.h"
#include "playlist/PlaylistGrid.h"
#include "playlist/SessionState.h"
#include "playlist/frmMovieData.h"
#include "schedule/ScheduleWindows.h"
#include "ui/Screenshot.h"

#include <QCheckBox>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

namespace {
const QString General = QStringLiteral("General");
const QString WindowName = QStringLiteral("frmVideoInstructions");

// Row 0, rows past the grid's end and a grid window that is not loaded are passed over. HOTRECORD
// starts at 0, so no row is marked before Form_Load supplies one.
void markRow(int row, const QString& mark)
{
    frmMovieData* w = frmMovieData::loaded();
    if (w && row >= 1 && row < w->Rows()) w->setCell(row, PlaylistGrid::Inst, mark);
}
}

frmVideoInstructions::frmVideoInstructions()
{
    Screenshot::attach(this, QStringLiteral("\\QD-videoInstructions"));
    setWindowTitle(QStringLiteral("Video Instruction"));
    auto* grid = new QGridLayout(this);
    auto* logos = new QGroupBox(QStringLiteral("Logos"));
    auto* logoGrid = new QGridLayout(logos);
    logoGrid->addWidget(new QLabel(QStringLiteral("File (Keep Blank for default file)")), 0, 1);
    const QString tag = QStringLiteral("Instruction");
    for (int i = 0; i < 4; ++i) {
        chkLogo[i] = new QCheckBox(QStringLiteral("Show Logo%1").arg(i + 1));
        lblLogoFile[i] = new QLabel;
        cmdSelFile[i] = new QPushButton(QStringLiteral(".."));
        logoGrid->addWidget(chkLogo[i], i + 1, 0);
        logoGrid->addWidget(lblLogoFile[i], i + 1, 1);
        logoGrid->addWidget(cmdSelFile[i], i + 1, 2);
        ErrorTrap::connect(chkLogo[i], &QCheckBox::toggled, this, tag, [this] { MakeInstrCode(); });
        ErrorTrap::connect(
            cmdSelFile[i], &QPushButton::clicked, this, tag, [this, i] { cmdSelFile_Click(i); });
    }
    grid->addWidget(logos, 0, 0, 1, 3);
    chkScrolls = new QCheckBox(QStringLiteral("Run Scrolls"));
    chkEveryTime = new QCheckBox(QStringLiteral("Apply these instructions"));
    grid->addWidget(chkScrolls, 1, 0, 1, 3);
    grid->addWidget(chkEveryTime, 2, 0);
    grid->addWidget(new QLabel(QStringLiteral("Everytime")), 2, 1);
    grid->addWidget(new QLabel(QStringLiteral("this video is played")), 3, 0, 1, 3);
    for (QCheckBox* box : { chkScrolls, chkEveryTime })
        ErrorTrap::connect(box, &QCheckBox::toggled, this, tag, [this] { MakeInstrCode(); });
    lblIniFilename = new QLabel;
    lblInstrCode = new QLabel;
    lblScrollFile = new QLabel;
    cmdSelScrollFile = new QPushButton(QStringLiteral(".."));
    // These widgets are in no layout: the labels hold text between the read and the write.
    for (QWidget* hidden :
        std::initializer_list<QWidget*> { lblIniFilename, lblInstrCode, lblScrollFile, cmdSelScrollFile })
        hidden->hide();
    Command1 = new QPushButton(QStringLiteral("&OK"));
    Command2 = new QPushButton(QStringLiteral("E&xit"));
    Command3 = new QPushButton(QStringLiteral("&Reset"));
    grid->addWidget(Command1, 4, 0);
    grid->addWidget(Command3, 4, 1);
    grid->addWidget(Command2, 4, 2);
    ErrorTrap::connect(Command1, &QPushButton::clicked, this, tag, [this] { Command1_Click(); });
    ErrorTrap::connect(Command2, &QPushButton::clicked, this, tag, [this] { close(); });
    ErrorTrap::connect(Command3, &QPushButton::clicked, this, tag, [this] { Command3_Click(); });
    // CustomizeWindowHint limits the title bar to what is asked for, here a title without a close
    // button, so the window is left through its own buttons.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
}

// The operator window names the entry's file and row before it loads the window.
void frmVideoInstructions::Form_Load()
{
    HOTRECORD = Session.InstructionRow;
    lblIniFilename->setText(Session.InstructionFile);
    if (!Session.InstructionFile.isEmpty()) SetCheckValues();
}

void frmVideoInstructions::SetCheckValues()
{
    // setChecked fires toggled, and MakeInstrCode would then overwrite the code label from boxes
    // that are only partly set. With the flag off, the label keeps the text as read until the
    // operator changes a box.
    ChecksReady = false;
    ReadInstrFile();
    const QString code = lblInstrCode->text();
    // Each position belongs to one box: 0 to 3 the logos, 4 the scrolls, 5 every time. "100011"
    // checks Show Logo1, Run Scrolls and the last box; a digit other than 1 leaves its box
    // unchecked.
    auto digit = [&](int k) { return int(Vb::Val(code.mid(k, 1))) == 1; };
    for (int i = 0; i < 4; ++i)
        chkLogo[i]->setChecked(digit(i));
    chkScrolls->setChecked(digit(4));
    chkEveryTime->setChecked(digit(5));
    ChecksReady = true;
}

void frmVideoInstructions::ReadInstrFile()
{
    const ProfileFile file = ProfileFile::load(lblIniFilename->text());
    lblInstrCode->setText(instructionValue(file, QStringLiteral("IC")));
    for (int i = 0; i < 4; ++i)
        lblLogoFile[i]->setText(instructionValue(file, QStringLiteral("LOGO%1").arg(i + 1)));
    lblScrollFile->setText(instructionValue(file, QStringLiteral("SCROLL")));
}

bool frmVideoInstructions::WriteInstrFile()
{
    // The keys must stay the ones ReadInstrFile asks for. An empty logo label is written as well,
    // since empty means the default logo.
    QList<std::pair<QString, QString>> values { { QStringLiteral("IC"), lblInstrCode->text() } };
    for (int i = 0; i < 4; ++i)
        values.append({ QStringLiteral("LOGO%1").arg(i + 1), lblLogoFile[i]->text() });
    values.append({ QStringLiteral("SCROLL"), lblScrollFile->text() });
    return ProfileFile::writeStrings(lblIniFilename->text(), General, values);
}

void frmVideoInstructions::MakeInstrCode()
{
    if (!ChecksReady) return;
    QString code;
    // The order of this list is part of the file format: SetCheckValues reads the digits back by
    // position.
    for (QCheckBox* box : { chkLogo[0], chkLogo[1], chkLogo[2], chkLogo[3], chkScrolls, chkEveryTime })
        code += box->isChecked() ? QLatin1Char('1') : QLatin1Char('0');
    lblInstrCode->setText(code);
}

void frmVideoInstructions::cmdSelFile_Click(int index)
{
    // The logo picker writes its choice into the label: a bare name of the
    // data folder, or nothing for the default logo.
    AdRequests::get().LogoPickerMode = QStringLiteral("VINSTR");
    AdRequests::get().LogoPickerTarget = lblLogoFile[index];
    // Opened last, so that mode and target are in place whenever the picker reads them. The chosen
    // name reaches the file when OK is pressed.
    ScheduleWindows::reopen(QStringLiteral("frmSelectLogo"));
}

void frmVideoInstructions::Command1_Click()
{
    if (!WriteInstrFile()) {
        SharedHelpers::ShowMessage(
            QStringLiteral("The instruction could not be saved to ") + lblIniFilename->text());
        return;
    }
    // Marked after the write has succeeded; on a failure the window stays open with the choices
    // intact and the row keeps its old mark.
    markRow(HOTRECORD, QStringLiteral("Y"));
    close();
}

void frmVideoInstructions::Command3_Click()
{
    // The result of the removal is not looked at, so an entry that has no file yet is reset the
    // same way.
    ErrorTrap::ignore(
        QStringLiteral("Instruction"), [this] { QFile::remove(WinPath::toLocal(lblIniFilename->text())); });
    ChecksReady = false;
    for (QLabel* label : lblLogoFile)
        label->clear();
    lblScrollFile->clear();
    for (QCheckBox* box : { chkLogo[0], chkLogo[1], chkLogo[2], chkLogo[3], chkScrolls, chkEveryTime })
        box->setChecked(false);
    // Cleared after the boxes, not rebuilt from them: a reset leaves the code empty, not "000000",
    // until a box is toggled.
    lblInstrCode->clear();
    ChecksReady = true;
    markRow(HOTRECORD, QString());
}
