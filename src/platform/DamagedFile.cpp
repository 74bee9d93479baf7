#include "DamagedFile.h"

#include "FileBeside.h"

#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QMutex>
#include <QSet>

void DamagedFile::report(const QLoggingCategory& category, const QString& path, const QString& fault)
{
    static QMutex guard;
    static QSet<QString> reported;
    {
        const QMutexLocker lock(&guard);
        const QString key = path + u'\n' + fault;
        if (reported.contains(key)) return;
        reported.insert(key);
    }
    qCWarning(category).noquote() << "Damaged file" << path << "-" << fault;
}

QString DamagedFile::copyName(const QString& localPath)
{
    QString copy = localPath + QStringLiteral(".damaged");
    for (int n = 2; QFileInfo::exists(copy); ++n)
        copy = localPath + QStringLiteral(".damaged") + QString::number(n);
    return copy;
}

QString DamagedFile::keepCopy(const QString& localPath)
{
    const QString copy = copyName(localPath);
    return QFile::copy(localPath, copy) ? copy : QString();
}

QString DamagedFile::keepCopy(const QString& localPath, QByteArrayView bytes)
{
    const QString copy = copyName(localPath);
    FileBeside file(copy);
    file.setOwnerOnly();
    return file.write(bytes) && file.finish() && file.renameOver() ? copy : QString();
}
