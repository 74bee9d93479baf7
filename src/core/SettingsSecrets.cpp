#include "SettingsSecrets.h"

#include "platform/RuntimeError.h"
#include "platform/SecretCode.h"
#include "platform/VbValue.h"

namespace {

// The buffer both keys are read with.
constexpr int ReadBuffer = 200;

bool isKey(const QString& name, const char* key)
{
    return name.compare(QLatin1String(key), Qt::CaseInsensitive) == 0;
}

}

QString SettingsSecrets::sealed(const QString& key, const QString& value)
{
    const QString name = key.trimmed();
    const bool code = isKey(name, "SecretPhoneCode");
    const bool password = isKey(name, "StreamTestPassword") || isKey(name, "ControlToken");
    if ((!code && !password) || value.isEmpty() || SecretCode::isHash(value))
        return value;
    if (!code) return SecretCode::hashText(value.left(ReadBuffer - 1));
    const qint32 number = Vb::toLong(Vb::Val(value.left(9)));
    return number == 0 ? QStringLiteral("0") : SecretCode::hash(number);
}

bool SettingsSecrets::sealLines(QStringList& lines)
{
    bool changed = false;
    for (QString& line : lines) {
        const qsizetype equals = line.indexOf(u'=');
        if (equals <= 0) continue;
        const QString key = line.left(equals).trimmed();
        const QString value = line.mid(equals + 1).trimmed();
        QString kept;
        try {
            kept = sealed(key, value);
        } catch (const RuntimeError&) {
            // No code the remote could take: nothing of it is kept.
        }
        if (kept == value) continue;
        line = key + u'=' + kept;
        changed = true;
    }
    return changed;
}
