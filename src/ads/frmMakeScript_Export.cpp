// The group's billing export and the check of its ads and graphics.
#include "AdGroupExport.h"
#include "AdGroupValidation.h"
#include "core/AppGlobals.h"
#include "frmMakeScript.h"
#include "platform/ErrorTrap.h"
#include "platform/SafeFileName.h"
#include "platform/SharedHelpers.h"
#include "platform/VbValue.h"
#include "schedule/FolderOpener.h"

#include <QTableWidget>

namespace {
// Background for an ad that validation reports as missing; the white below marks one that
// validation reports as faulty.
const QColor missingRed(255, 0, 0);
const QColor faultyWhite(255, 255, 255);
}

// First of three steps: the name entered goes to GoaheadED, which asks for the format, and that
// answer goes to GA5, which writes the file.
void frmMakeScript::Command7_Click()
{
    SharedHelpers::ShowInputBox(
        QStringLiteral("Export Data"), QStringLiteral("Enter file name"), QStringLiteral("ED"));
}

void frmMakeScript::GoaheadED(const QString& name)
{
    // The name becomes a file in the data folder: a bare name only.
    if (!Vb::Trim(name).isEmpty() && !SafeFileName::isBare(name)) {
        SharedHelpers::ShowMessage(
            QStringLiteral("Please enter a file name without a folder, drive or path signs."));
        return;
    }
    // Kept in a member because the format answer arrives in a later call.
    ExportFileName = name;
    SharedHelpers::ShowYesNo(QStringLiteral("Save!"),
        QStringLiteral("Save as MS Excel Format?\n'No' will save as text file"), QStringLiteral("5"));
}

// An answer of 6 is Yes and gives the xls extension; any other gives txt. Both get the same lines,
// headings first and then every entry.
void frmMakeScript::GA5(qint32 answer)
{
    const QString extension = answer == 6 ? QStringLiteral("xls") : QStringLiteral("txt");
    // Tested again here because GoaheadED lets a blank name through and the member is public.
    if (Vb::Trim(ExportFileName).isEmpty() || !SafeFileName::isBare(ExportFileName)) return;
    QList<QStringList> rows { headings() };
    rows << entries();
    AdGroupExport::append(AdGroupExport::path(ExportFileName, extension), AdGroupExport::lines(rows));
    FolderOpener::open(App.DataFolder + QStringLiteral("\\data\\"));
}

void frmMakeScript::Command4_Click()
{
    QStringList ads;
    // Adds an empty name for a row without an ad cell, so that mark r always belongs to table row
    // r.
    for (int r = 0; r < FlexGrid1->rowCount(); ++r)
        ads << (FlexGrid1->item(r, 1) ? FlexGrid1->item(r, 1)->text() : QString());
    const AdGroupValidation::Result result = AdGroupValidation::validate(ads);
    for (int r = 0; r < result.marks.size(); ++r) {
        QTableWidgetItem* item = FlexGrid1->item(r, 1);
        if (!item) continue;
        if (result.marks[r] == AdGroupValidation::Mark::Missing) item->setBackground(missingRed);
        if (result.marks[r] == AdGroupValidation::Mark::Faulty) item->setBackground(faultyWhite);
    }
    // The report is written before the result is shown, because the folder opener needs it on disk
    // when something was found.
    AdGroupValidation::writeReport(result.report);
    if (result.found()) {
        SharedHelpers::ShowMessage(QStringLiteral(
            "Red coloured ads are not available on the computer... please remove them now manually\n"
            "White coloured entries have missing graphic files in them... Please open them manually "
            "and edit the ads..."));
        FolderOpener::open(AdGroupValidation::reportPath());
    } else {
        SharedHelpers::ShowMessage(QStringLiteral("All ads used in this sequence are OK!"));
    }
}
