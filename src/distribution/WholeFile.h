#pragma once

#include <QByteArray>
#include <QString>

// A file a web server may serve at any moment, written whole: into a
// temporary file beside it, then renamed over it, so a reader sees the old
// file or the new one and never half of one. Readable by every user (the
// server runs as its own); false, with `why` set, when it could not be written.
bool writeWholeFile(const QString& path, const QByteArray& bytes, QString* why = nullptr);
