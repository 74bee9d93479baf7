#include "SecretCode.h"

#include <QCryptographicHash>
#include <QPasswordDigestor>
#include <QRandomGenerator>
#include <QStringList>

namespace {

const QString Scheme = QStringLiteral("pbkdf2-sha256");
constexpr int Iterations = 20000;
constexpr int SaltBytes = 16;
constexpr int KeyBytes = 32;

QByteArray derive(const QByteArray& secret, const QByteArray& salt, int iterations)
{
    return QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, secret, salt, iterations, KeyBytes);
}

struct Parts {
    int iterations = 0;
    QByteArray salt;
    QByteArray key;
};

bool split(const QString& text, Parts* parts)
{
    const QStringList fields = text.split(u'$');
    if (fields.size() != 4 || fields[0] != Scheme) return false;
    bool ok = false;
    parts->iterations = fields[1].toInt(&ok);
    if (!ok || parts->iterations < 1) return false;
    const auto salt
        = QByteArray::fromBase64Encoding(fields[2].toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    const auto key
        = QByteArray::fromBase64Encoding(fields[3].toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!salt || !key || salt.decoded.isEmpty() || key.decoded.size() != KeyBytes) return false;
    parts->salt = salt.decoded;
    parts->key = key.decoded;
    return true;
}

QString hashSecret(const QByteArray& secret)
{
    QByteArray salt(SaltBytes, '\0');
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(salt.data()), SaltBytes / 4);
    return Scheme + u'$' + QString::number(Iterations) + u'$' + QString::fromLatin1(salt.toBase64()) + u'$'
        + QString::fromLatin1(derive(secret, salt, Iterations).toBase64());
}

bool matchesSecret(const QString& stored, const QByteArray& secret)
{
    Parts parts;
    if (!split(stored, &parts)) return false;
    const QByteArray key = derive(secret, parts.salt, parts.iterations);
    // Compared in full, whatever the first difference, so timing tells nothing.
    int difference = 0;
    for (int i = 0; i < KeyBytes; ++i)
        difference |= key[i] ^ parts.key[i];
    return difference == 0;
}

}

QString SecretCode::hash(qint64 value) { return hashSecret(QByteArray::number(value)); }

bool SecretCode::matches(const QString& stored, qint64 value)
{
    return matchesSecret(stored, QByteArray::number(value));
}

QString SecretCode::hashText(const QString& secret) { return hashSecret(secret.toUtf8()); }

bool SecretCode::matchesText(const QString& stored, const QString& secret)
{
    return matchesSecret(stored, secret.toUtf8());
}

bool SecretCode::isHash(const QString& text)
{
    Parts parts;
    return split(text, &parts);
}
