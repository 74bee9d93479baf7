#pragma once

#include "AdRecord.h"

#include <QList>
#include <QStringList>
#include <functional>

// "Validate Ads": is every ad of a group in <DataFolder>\ads, and is every
// graphic a strip ad names on the computer? The report lines go to
// <DataFolder>\Missingads.txt.
namespace AdGroupValidation {

// How a row's Ad cell is marked: red for a missing ad file, white for an ad
// with a graphic problem (or one that cannot be read).
enum class Mark { None, Missing, Faulty };

struct Result {
    QList<Mark> marks; // one per ad, in order
    QStringList report; // the problem lines in the order found
    bool found() const { return !report.isEmpty(); }
};

// Reads a strip ad file's records (raises when the file cannot be read).
using AdReader = std::function<QList<AdRecord>(const QString& path)>;

// Adds the problem lines of one ad present in the ads folder; true when it
// added any. Flash movies and FLC animations hold no graphics and pass.
bool CheckMissingAdFile(const QString& ad, QStringList& report, const AdReader& reader = {});

Result validate(const QStringList& ads, const AdReader& reader = {});

QString reportPath();
// Missingads.txt rebuilt from nothing: removed, then written when there are lines.
void writeReport(const QStringList& report);

}
