#pragma once

#include <QString>

// The program's registry: a small key/value file standing in for the current
// user's application settings. Sections are paths such as
// "TarnColorPicker\Slots" ("\" or "/" separate); sections and names are matched
// without regard to case. The file is <config>/pellior/registry.ini unless the
// environment variable PELLIOR_REGISTRY names another file.
namespace Registry {
QString filePath();

QString get(const QString& section, const QString& name, const QString& fallback = {});
bool contains(const QString& section, const QString& name);
// Writes the value, creating the file and section as needed; the file is
// replaced whole through a temporary file.
void set(const QString& section, const QString& name, const QString& value);
// Removes one value; an empty `name` removes the whole section.
void remove(const QString& section, const QString& name = {});
}
