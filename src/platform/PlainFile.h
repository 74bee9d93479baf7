#pragma once

#include <QIODevice>
#include <QString>
#include <sys/stat.h>

class QFile;

// The program's own files are plain files. Anything else planted at one's
// name (a FIFO, a device, a folder, a link to one of them) is opened without
// waiting on it and then refused, so that it can neither hold the thread
// that opens it nor feed a reader without end: a device's size reads 0.
namespace PlainFile {

enum class Outcome { Opened, Missing, Failed, Planted };

// What the opened `info` is when it is no plain file ("a FIFO", "a
// device", ...); empty for a plain file.
QString kindOf(const struct stat& info);

// Opens the local file that `file` names, read only, or read and write
// (creating it when absent, and never through a link at its name). `why`
// says why it did not open: the error, or what was planted there.
Outcome tryOpen(QFile& file, QIODevice::OpenMode mode, QString& why);

// The same, a plant named in the log (DamagedFile::reportPlant); `error`,
// when given, holds the error of a file that did not open for any other reason.
bool open(QFile& file, QIODevice::OpenMode mode, QString* error = nullptr);

}
