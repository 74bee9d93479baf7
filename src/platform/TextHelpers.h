#pragma once

#include <QString>

// Clean-up of text buffers that a settings read or a file filled: what they
// hold becomes a plain value. Both replace in the caller's text itself and
// return it trimmed of spaces; a text longer than 32767 characters raises
// error 6.
namespace SharedHelpers {

// NULs become spaces.
QString CleanApiString(QString& text);
// NULs, line feeds and carriage returns become spaces.
QString CleanLineString(QString& text);

}
