#include "DamagedFile.h"

#include "BoundedRead.h"
#include "FileBeside.h"

#include <QFile>
#include <QLoggingCategory>
#include <QMutex>
#include <QSet>
#include <sys/stat.h>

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

namespace {

// Whatever stands at the name counts, a link leading nowhere too.
bool taken(const QString& name)
{
    struct stat info {};
    return ::lstat(QFile::encodeName(name).constData(), &info) == 0;
}

}

QString DamagedFile::copyName(const QString& localPath)
{
    QString copy = localPath + QStringLiteral(".damaged");
    for (int n = 2; taken(copy); ++n)
        copy = localPath + QStringLiteral(".damaged") + QString::number(n);
    return copy;
}

QString DamagedFile::setAside(const QString& localPath)
{
    const QString aside = copyName(localPath);
    return ::rename(QFile::encodeName(localPath).constData(), QFile::encodeName(aside).constData()) == 0 ? aside
                                                                                                           : QString();
}

QString DamagedFile::keepCopy(const QString& localPath)
{
    struct stat info {};
    const bool small = ::lstat(QFile::encodeName(localPath).constData(), &info) == 0 && S_ISREG(info.st_mode)
        && info.st_size <= BoundedRead::TextListLimit;
    if (!small) return setAside(localPath);
    const QString copy = copyName(localPath);
    return QFile::copy(localPath, copy) ? copy : QString();
}

QString DamagedFile::keepCopy(const QString& localPath, QByteArrayView bytes)
{
    const QString copy = copyName(localPath);
    return FileBeside::replaceOwnerOnly(copy, bytes).isEmpty() ? copy : QString();
}
