#include "AnswerRecord.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutex>

void recordAnswer(const QByteArray& request, int status, const QByteArray& head, const QByteArray& body)
{
    const QByteArray file = qgetenv("PELLIOR_API_ANSWERS");
    if (file.isEmpty()) return;
    const QByteArray line = request.left(request.indexOf("\r\n"));
    const QList<QByteArray> parts = line.split(' ');
    if (parts.size() < 3 || !parts[1].startsWith("/api/v1/")) return;
    const QJsonObject answer {
        { "method", QString::fromLatin1(parts[0]) },
        { "path", QString::fromLatin1(parts[1]) },
        { "status", status },
        { "head", QString::fromLatin1(head) },
        { "body", QString::fromLatin1(body.toBase64()) },
    };
    static QMutex one;
    QMutexLocker held(&one);
    QFile out(QString::fromLocal8Bit(file));
    QDir().mkpath(QFileInfo(out).path());
    if (out.open(QIODevice::Append))
        out.write(QJsonDocument(answer).toJson(QJsonDocument::Compact) + '\n');
}
