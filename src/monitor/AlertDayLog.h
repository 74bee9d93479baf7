#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

// One alert of the day as the day file alerts-<date>.log tells it: its start
// and end lines joined (by id where the lines carry one, else by kind), or a
// start alone while it stands, or an end alone for an alert of the day before.
struct DayAlert {
    QString id; // empty on lines written before alerts had one
    QString kind; // "black", "frozen", "silence", ...
    QString severity; // empty where the line does not say
    QDateTime start;
    QDateTime end; // invalid while it stands
    double seconds = -1; // how long it lasted; < 0 while it stands
    QString entry;
    QString file;
    QString reason; // why it ended, where the line says ("program restarted")

    bool standing() const { return !end.isValid(); }
    // What the acknowledgement of this alert is kept under: its id, or its
    // kind and start where it has none.
    QString key() const;
};

namespace AlertDayLog {

// Every alert of the file's lines, newest start first. Lines it cannot read
// are passed over: the list shows what it can.
QList<DayAlert> parse(const QByteArray& bytes);

// The words of a kind for the operator: "black picture", "frozen picture", ...
QString kindWords(const QString& kind);
// A length as "42 s", "3 min 12 s" or "1 h 05 min".
QString lengthWords(double seconds);

}
