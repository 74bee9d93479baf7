#include "StreamTestLogin.h"

#include "core/SettingsFile.h"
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
    QString password;
    ProfileFile::getString(file, section, QStringLiteral("StreamTestPassword"), 200, &password);
    if (password.isEmpty() || SecretCode::isHash(password)) {
        stored.passwordHash = password;
        return stored;
    }
    stored.passwordHash = SecretCode::hashText(password);
    if (!ProfileFile::writeString(file, section, QStringLiteral("StreamTestPassword"), stored.passwordHash))
        qCWarning(logFeeds) << "the stream test password could not be sealed in" << file;
    return stored;
}

bool admits(const Stored& stored, const QString& user, const QString& password)
{
    return !stored.user.isEmpty() && !stored.passwordHash.isEmpty() && user == stored.user
        && SecretCode::matchesText(stored.passwordHash, password);
}

}
