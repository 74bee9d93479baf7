#pragma once

#include <QString>
#include <QStringList>

// The keys of the edition's settings file whose values are secrets: the
// telephone remote's access code, the stream test login's password and the
// control API's token. They are kept sealed (a SecretCode hash), in the file
// and in every copy of it the program keeps; one written in the clear by hand
// is sealed where it is met.
namespace SettingsSecrets {

// `value` of `key` as it is kept: a clear secret sealed, as its reader takes
// it (a code by the number of its first nine characters, "0" for none; a
// password as its first 199); an empty or sealed one, or the value of any
// other key, as it stands. A code beyond the range of a code raises error 6.
QString sealed(const QString& key, const QString& value);

// Seals the clear secret of every "key=value" line, whatever its section;
// true when a line changed.
bool sealLines(QStringList& lines);

}
