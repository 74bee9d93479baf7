/*
 * Reads the stream test login from the settings file and checks a typed user and password against
 * it. read replaces a clear password by its hash, so admits compares against the hash alone.
 */
#include "StreamTestLogin.h"

#include "core/SettingsFile.h"
#include "core/SettingsSecrets.h"
#include "platform/Log.h"
#include "platform/ProfileFile.h"
#include "platform/SecretCode.h"

namespace StreamTestLogin {

Stored read()
{
    const QString file = SettingsFile::editionIni();
    const QString section = QStringLiteral("General");
    Stored stored;
    ProfileFile::getString(file, section, QStringLiteral("StreamTestUserID"), 200, &stored.user);
    const QString key = QStringLiteral("StreamTestPassword");
    QString password;
    ProfileFile::getString(file, section, key, 200, &password);
    stored.passwordHash = SettingsSecrets::sealed(key, password);
    if (stored.passwordHash == password) return stored;
    // If the write fails, the hash is still returned, so the login works and the next read tries
    // again to seal the file.
    if (!ProfileFile::writeString(file, section, key, stored.passwordHash))
        qCWarning(logFeeds) << "the stream test password could not be sealed in" << file;
    return stored;
}

bool admits(const Stored& stored, const QString& user, const QString& password)
{
    // An empty stored user or password admits nobody, so a login that was never set up stays shut.
    return !stored.user.isEmpty() && !stored.passwordHash.isEmpty() && user == stored.user
        && SecretCode::matchesText(stored.passwordHash, password);
}

}
