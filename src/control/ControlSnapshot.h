#pragma once

#include "ProgrammeGuide.h"

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <mutex>
#include <optional>

// One entry of the operator's queue as the control API tells it.
struct QueuedEntry {
    QString file;
    QString name; // the file name less its extension, whole
    int category = 0;
    qint64 seconds = 0;

    // "Weather_576.mp4" is "Weather_576": the name other programs are told.
    static QString nameOf(const QString& file);
};

// What the control API tells, as the UI thread last published it: read on
// the API's thread, never changed once published. Times are chained from
// the real start of the entry on air (its play-log line) by the entries'
// lengths; positions come from the steady clock.
struct ControlSnapshot {
    bool onAir = false;
    // Why a session that stands is off air ("queue ran out"); empty otherwise.
    QString offAirReason;
    bool timeBased = false;
    bool paused = false;
    bool breakingNews = false;
    // The operator's grid, row 1 first (shared with the publisher until it changes).
    QList<QueuedEntry> queue;
    qint64 queueSeconds = 0;

    // The entry on air, its real start on the wall clock (milliseconds since
    // the epoch) and on the steady clock; whether it is the grid's row 1.
    std::optional<QueuedEntry> airing;
    qint64 airingSinceEpochMs = 0;
    qint64 airingSinceSteadyMs = 0;
    bool airingIsFirstRow = false;

    // The status without the alerts and the version; `steadyNowMs` for the position.
    QJsonObject status(qint64 steadyNowMs) const;
    // The queue as JSON, made once per snapshot.
    QByteArray queueJson() const;
    // What airs from `nowEpochMs` for the next 24 hours: the entry on air until it ends and the coming ones.
    QList<ProgrammeGuide::Programme> programmes(qint64 nowEpochMs) const;

    // The steady clock the positions are read from, in milliseconds.
    static qint64 steadyNowMs();

private:
    // The start of the first coming entry (wall clock, ms) and its row index.
    qint64 comingStartEpochMs() const;
    int firstComingRow() const;

    mutable std::once_flag m_queueMade;
    mutable QByteArray m_queueJson;
};
