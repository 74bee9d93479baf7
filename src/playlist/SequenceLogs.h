#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QDateTime>
#include <QString>

// The logs a save of the current playlist leaves in the play-log folder:
// SEQUENCE-<DDMMMYYYY>-<HHMM>.txt (appended), MOVIES.txt and ADS.txt
// (rewritten); an older SEQUENCE.txt goes. Nothing in the program reads them.
// The lines are made straight in Windows-1252, the files' encoding, so a
// save of a long list makes no text of its rows.
class SequenceLogs {
public:
    SequenceLogs(const QString& editionName, const QDateTime& now);

    // One playlist row as its cells hold it, each text in Windows-1252.
    // `announced` (COMT 1) lists it in MOVIES.txt, `spotAd` (CAT 11) in ADS.txt.
    void add(QByteArrayView gbars, QByteArrayView time, QByteArrayView file, bool announced, bool spotAd);

    // Writes the three logs off the UI thread; a missing folder or unmapped
    // drive raises its run-time error here.
    void write(const QString& dataFolder) const;

private:
    QDateTime m_now;
    QByteArray m_sequence;
    QByteArray m_movies;
    QByteArray m_ads;
};
