#pragma once

#include <QByteArrayView>
#include <QString>

class QLoggingCategory;

// A damaged or foreign file that a reader skips, or reads only in part, is
// reported in the diagnostic log with its path, once a run for each path and
// fault, however often the reader comes back to it.
namespace DamagedFile {

void report(const QLoggingCategory& category, const QString& path, const QString& fault);
// What was planted at the local name of a file of the program's own (a
// FIFO, a link, ...), named once a run.
void reportPlant(const QString& localPath, const QString& plant);

// The first free name for a copy of the damaged local file beside it:
// "<file>.damaged", then ".damaged2", ...
QString copyName(const QString& localPath);
// Moves whatever stands at the local name there, a link or a folder too;
// the path it went to, empty when it could not be moved.
QString setAside(const QString& localPath);
// Copies the damaged local file there before it is replaced; a file too
// large to copy at no cost, or anything but a plain file, is set aside
// instead. The copy's path, empty when it could not be made.
QString keepCopy(const QString& localPath);
// The same with `bytes` as the copy's content (what of the file is set
// aside), readable by its owner alone.
QString keepCopy(const QString& localPath, QByteArrayView bytes);

}
