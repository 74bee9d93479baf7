#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

// The logs a save of the current playlist leaves in the play-log folder:
// SEQUENCE-<DDMMMYYYY>-<HHMM>.txt (appended), MOVIES.txt and ADS.txt
// (rewritten); an older SEQUENCE.txt goes. Nothing in the program reads them.
namespace SequenceLogs {

// One playlist row as its cells hold it.
struct Row {
    QString gbars;
    QString time;
    QString file;
    bool announced = false; // COMT 1: listed in MOVIES.txt
    bool spotAd = false; // CAT 11: listed in ADS.txt
};

// Writes the three logs of a save at `now`, off the UI thread; a missing
// folder or unmapped drive raises its run-time error here.
void write(
    const QString& dataFolder, const QString& editionName, const QDateTime& now, const QList<Row>& rows);

}
