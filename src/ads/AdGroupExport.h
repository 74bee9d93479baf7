#pragma once

#include <QList>
#include <QStringList>

// The billing export of an ad group: tab-separated text for a spreadsheet,
// appended to <DataFolder>\data\<name>.xls or .txt.
namespace AdGroupExport {

// One line per grid row, the headings row first: columns Sno, Ad, From Date,
// To Date, Advertiser, Billed, Recd and Remark joined by tabs (the hidden
// From Time and the Play Time stay out).
QStringList lines(const QList<QStringList>& gridRows);

// The export file of `name` ("xls" or "txt" as `extension`) in the data folder.
QString path(const QString& name, const QString& extension);

// Adds the lines at the end of the file, creating it when absent; a failed
// write raises its error.
void append(const QString& path, const QStringList& lines);

}
