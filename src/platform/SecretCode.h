#pragma once

#include <QString>

// Access codes and passwords kept as salted hashes, never in the clear. A code
// is hashed by its numeric value, so "0012345" and "12345" are one code. The stored text is
// "pbkdf2-sha256$<iterations>$<salt>$<hash>" with salt and hash in base64.
namespace SecretCode {

// A fresh hash of `value` with a random salt.
QString hash(qint64 value);

// True when `stored` is a hash of `value`; false for anything else.
bool matches(const QString& stored, qint64 value);

// The same for a password, hashed as its UTF-8 text.
QString hashText(const QString& secret);
bool matchesText(const QString& stored, const QString& secret);

// True when `text` has the form of a stored hash.
bool isHash(const QString& text);

}
