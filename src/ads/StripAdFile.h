#pragma once

#include "AdRecord.h"

#include <QList>

// A strip ad's graphic as the builder's graphics list holds it.
struct AdGraphicRow {
    qint16 Position = 0; // placement box 0 left, 1 middle, 2 right
    QString File; // a name in the images folder, or a PNG/TGA banner's full path
    double Effect = 0;
    qint16 Duration = 0; // seconds on screen
};

// The strip ad file <DataFolder>\ads\<AdName>.ad: record 1 the layout record,
// then one record per graphic, or the one no-graphic record.
namespace StripAdFile {

// The layout record and far more graphics than the builder's three placement
// boxes take (older ads may list a few more); past them a file is damaged.
constexpr int MostRecords = 64;

// File length / 264, rounded half to even.
int recordCount(qint64 fileLength);

// Every record in order, up to MostRecords (nothing past them is read); a
// missing file reads as no records and is not created.
QList<AdRecord> read(const QString& path);

// The record an ad without graphics carries as record 2.
AdRecord noGraphicRecord(double backColour);

// The file part of the builder's save: record 1, then the graphics (or the
// no-graphic record). The file is replaced whole through a temporary file;
// a write that fails raises its error and leaves the old file as it was.
void write(const QString& path, const AdRecord& layoutRecord, const QList<AdGraphicRow>& graphics);

}
