/*
 * Edits the text lines of a Flash movie's template and plays the result in a preview movie that is
 * passed in. Opening a movie fills the grid from its template or from empty lines, hands the lines
 * to the preview and saves them. After that the grid cells are the working copy: a click copies a
 * cell to the edit box, Update copies it back, and both the preview and the saved file are built
 * from the cells. The file name label decides which file is written, so it has to be set before
 * any load or save.
 */
#include "TemplateEditorPanel.h"

#include "AdTemplates.h"
#include "TemplateRecord.h"
#include "core/AppGlobals.h"
#include "platform/ErrorTrap.h"
#include "render/FlashMovie.h"
#include "platform/SafeFileName.h"
#include "platform/WinPath.h"
#include "ui/Twips.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

namespace {

// Creates a missing item on first use, so callers can chain on the result without a null check.
// The grid owns the item once setItem has run. The flags leave out editing, as text changes go
// through Text2.
QTableWidgetItem* cellItem(QTableWidget* grid, int row, int col)
{
    QTableWidgetItem* item = grid->item(row, col);
    if (!item) {
        item = new QTableWidgetItem;
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        grid->setItem(row, col, item);
    }
    return item;
}

}

TemplateEditorPanel::TemplateEditorPanel(FlashMovie* preview, QWidget* parent)
    : QWidget(parent)
    , ShockwaveFlash1(preview)
{
    setObjectName(QStringLiteral("Picture4"));
    auto* layout = new QGridLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Template File :"), this), 0, 0);
    lblFilename = new QLabel(this);
    lblFilename->setObjectName(QStringLiteral("lblFilename"));
    layout->addWidget(lblFilename, 0, 1);
    cmdLang = new QComboBox(this);
    cmdLang->setObjectName(QStringLiteral("cmdLang"));
    cmdLang->setEditable(true); // a file may name a language of its own
    cmdLang->addItems(AdTemplates::languages());
    cmdLang->setCurrentText(QStringLiteral("English"));
    layout->addWidget(cmdLang, 0, 2);

    // One row more than there are lines: row 0 holds the headings, so line n sits in row n.
    MSFlexGrid1 = new QTableWidget(FlashTextTemplate::LineCount + 1, 2, this);
    MSFlexGrid1->setObjectName(QStringLiteral("MSFlexGrid1"));
    MSFlexGrid1->horizontalHeader()->hide();
    MSFlexGrid1->verticalHeader()->hide();
    MSFlexGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    MSFlexGrid1->setColumnWidth(0, twips(500));
    MSFlexGrid1->setColumnWidth(1, twips(5500));
    cellItem(MSFlexGrid1, 0, 0)->setText(QStringLiteral("No."));
    cellItem(MSFlexGrid1, 0, 1)->setText(QStringLiteral("Text"));
    for (int n = 1; n <= FlashTextTemplate::LineCount; ++n) {
        cellItem(MSFlexGrid1, n, 0)->setText(QString::number(n));
        cellItem(MSFlexGrid1, n, 1);
    }
    layout->addWidget(MSFlexGrid1, 1, 0, 1, 3);

    Text2 = new QLineEdit(this);
    Text2->setObjectName(QStringLiteral("Text2"));
    layout->addWidget(Text2, 2, 0, 1, 3);

    auto* buttons = new QHBoxLayout;
    // The button comes in as a reference to the member pointer, so the call fills in the member
    // itself.
    auto make = [&](QPushButton*& b, const char* name, const char* caption) {
        b = new QPushButton(QString::fromLatin1(caption), this);
        b->setObjectName(QString::fromLatin1(name));
        buttons->addWidget(b);
    };
    make(Command1, "Command1", "Update");
    make(cdmSave, "cdmSave", "Save");
    make(Command2, "Command2", "Replay");
    make(Command3, "Command3", "Pause");
    make(Command4, "Command4", "Play");
    cdmSave->hide();
    layout->addLayout(buttons, 3, 0, 1, 3);

    // Each handler adds its own ending to this text, so a message tells which action failed.
    const QString trap = QStringLiteral("Error in Text Template ");
    ErrorTrap::connect(MSFlexGrid1, &QTableWidget::cellClicked, this, trap + "MFC",
        [this](int row, int col) { MSFlexGrid1_Click(row, col); });
    ErrorTrap::connect(Command1, &QPushButton::clicked, this, trap + "UPD", [this] { Command1_Click(); });
    ErrorTrap::connect(cdmSave, &QPushButton::clicked, this, trap + "SAV", [this] { cdmSave_Click(); });
    ErrorTrap::connect(Command2, &QPushButton::clicked, this, trap + "RPL", [this] { Command2_Click(); });
    ErrorTrap::connect(Command3, &QPushButton::clicked, this, trap + "PAU", [this] { Command3_Click(); });
    ErrorTrap::connect(Command4, &QPushButton::clicked, this, trap + "PLY", [this] { Command4_Click(); });
    // The activated signal comes from a choice by the user, not from setCurrentText, which is why
    // showTemplate sets the font itself.
    ErrorTrap::connect(cmdLang, &QComboBox::activated, this, trap + "LNG",
        [this](int position) { cmdLang_Click(position); });
}

QString TemplateEditorPanel::lineText(int line) const { return cellItem(MSFlexGrid1, line, 1)->text(); }

void TemplateEditorPanel::showTemplate(const FlashTextTemplate& tpl)
{
    cellItem(MSFlexGrid1, 0, 0)->setText(QStringLiteral("No."));
    cellItem(MSFlexGrid1, 0, 1)->setText(QStringLiteral("Text"));
    cmdLang->setCurrentText(tpl.Language);
    for (int n = 1; n <= FlashTextTemplate::LineCount; ++n) {
        cellItem(MSFlexGrid1, n, 0)->setText(QString::number(n));
        // The list counts from 0 and the rows from 1. value() gives an empty string past the end,
        // so a short list blanks the remaining rows instead of leaving old text there.
        cellItem(MSFlexGrid1, n, 1)->setText(tpl.Lines.value(n - 1));
    }
    // Has to follow setCurrentText above, because the font is looked up from the language box's
    // text.
    SetTemplateFont();
}

bool TemplateEditorPanel::LoadTemplate(const QString& templateFileName)
{
    MSFlexGrid1->setColumnWidth(0, twips(500));
    MSFlexGrid1->setColumnWidth(1, twips(5500));
    // The name is checked before it becomes part of a path. A refused name gives the same false as
    // a missing template, so OpenMovie then shows empty lines.
    if (!SafeFileName::isBare(templateFileName)) return false;
    const auto tpl = TemplateRecord::read(AdTemplates::templatePath(templateFileName));
    if (!tpl) return false;
    showTemplate(*tpl);
    return true;
}

// Changes the text column and the edit box; the heading row and the number column keep their font.
void TemplateEditorPanel::setLinesFont(const QFont& font)
{
    for (int n = 1; n <= FlashTextTemplate::LineCount; ++n)
        cellItem(MSFlexGrid1, n, 1)->setFont(font);
    Text2->setFont(font);
}

void TemplateEditorPanel::SetTemplateFont()
{
    // Looks the font up by text, since the editable box may hold a language that has no position
    // in the list.
    setLinesFont(AdTemplates::displayFont(AdTemplates::fontName(cmdLang->currentText())));
}

void TemplateEditorPanel::cmdLang_Click(int position)
{
    setLinesFont(AdTemplates::displayFont(AdTemplates::fontName(position)));
}

void TemplateEditorPanel::MSFlexGrid1_Click(int row, int col)
{
    EditRow = row;
    EditCol = col;
    Text2->setText(cellItem(MSFlexGrid1, row, col)->text());
}

void TemplateEditorPanel::handLinesToPreview()
{
    for (int n = 1; n <= FlashTextTemplate::LineCount; ++n)
        ShockwaveFlash1->SetVariable(AdTemplates::variableName(n), lineText(n));
}

void TemplateEditorPanel::Command1_Click()
{
    // Row 0 and column 0 are left alone, which protects the headings and line numbers. Both fields
    // start at 0, so Update before any click changes no cell but still refreshes the preview and
    // saves.
    if (EditCol > 0 && EditRow > 0) cellItem(MSFlexGrid1, EditRow, EditCol)->setText(Text2->text());
    handLinesToPreview();
    cdmSave_Click();
}

void TemplateEditorPanel::cdmSave_Click()
{
    ErrorTrap::show(QStringLiteral("Error when saving the Text Template TPS"), [this] {
        const QString name = lblFilename->text();
        SafeFileName::require(name);
        FlashTextTemplate tpl;
        tpl.Language = cmdLang->currentText();
        for (int n = 1; n <= FlashTextTemplate::LineCount; ++n)
            tpl.Lines << lineText(n);
        TemplateRecord::write(AdTemplates::templatePath(name), tpl);
    });
}

void TemplateEditorPanel::Command2_Click()
{
    // Goes back to the first frame before playing; Play alone would carry on from the current one.
    ShockwaveFlash1->GotoFrame(1);
    ShockwaveFlash1->Play();
}

void TemplateEditorPanel::Command3_Click() { ShockwaveFlash1->setPlaying(false); }

void TemplateEditorPanel::Command4_Click() { ShockwaveFlash1->setPlaying(true); }

void TemplateEditorPanel::OpenMovie(const QString& movieFile)
{
    show();
    MSFlexGrid1->show();
    // Comes first because the load below and cdmSave_Click further down both take the file name
    // from this label.
    lblFilename->setText(AdTemplates::templateName(movieFile));
    // A movie without a template starts from empty lines, never the last movie's.
    if (!LoadTemplate(lblFilename->text())) showTemplate(FlashTextTemplate::empty());
    ShockwaveFlash1->setMovie(WinPath::toLocal(App.DataFolder + QStringLiteral("\\images\\") + movieFile));
    ShockwaveFlash1->show();
    // Runs after setMovie, so the lines go to the new movie and not to the one it replaces.
    handLinesToPreview();
    cdmSave_Click();
    ShockwaveFlash1->Play();
}
