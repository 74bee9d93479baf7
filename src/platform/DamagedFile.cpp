#include "DamagedFile.h"

#include "BoundedRead.h"
#include "FileBeside.h"
#include "Log.h"

#include <QFile>
#include <QLoggingCategory>
#include <QMutex>
#include <QSet>
#include <sys/stat.h>

namespace {

// True the first time this run that `key` is met.
bool firstTime(const QString& key)
{
    static QMutex guard;
    static QSet<QString> met;
    const QMutexLocker lock(&guard);
    if (met.contains(key)) return false;
    met.insert(key);
    return true;
}

}

void DamagedFile::report(const QLoggingCategory& category, const QString& path, const QString& fault)
{
    if (firstTime(path + u'\n' + fault))
        qCWarning(category).noquote() << "Damaged file" << path << "-" << fault;
}

void DamagedFile::reportPlant(const QString& localPath, const QString& plant)
{
    // Once for the name, whichever reader or writer meets it and however it looks to each.
    if (firstTime(localPath))
        qCWarning(logPlatform).noquote() << "Damaged file" << localPath << "-" << plant + QStringLiteral(",")
                                         << "not a plain file of the program's own: not used";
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
    return ::rename(QFile::encodeName(localPath).constData(), QFile::encodeName(aside).constData()) == 0
        ? aside
        : QString();
}

QString DamagedFile::keepCopy(const QString& localPath)
{
    struct stat info { };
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
