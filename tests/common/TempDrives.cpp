/*
 * Points both environment variables at folders inside one temporary directory and puts the earlier
 * values back on destruction. The environment belongs to the whole process, so objects whose lives
 * overlap must end in reverse order of creation.
 */
#include "TempDrives.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

TempDrives::TempDrives()
    : m_oldDrives(qgetenv("PELLIOR_DRIVES"))
    , m_oldProgram(qgetenv("PELLIOR_PROGRAM_DIR"))
{
    QDir(m_dir.path()).mkpath("drives/C");
    QDir(m_dir.path()).mkpath("program");
    qputenv("PELLIOR_DRIVES", (m_dir.path() + "/drives").toLocal8Bit());
    qputenv("PELLIOR_PROGRAM_DIR", programDir().toLocal8Bit());
}

TempDrives::~TempDrives()
{
    // A null value means the variable was not set before, so it is removed again, not left set to
    // nothing.
    if (m_oldDrives.isNull()) qunsetenv("PELLIOR_DRIVES");
    else qputenv("PELLIOR_DRIVES", m_oldDrives);
    if (m_oldProgram.isNull()) qunsetenv("PELLIOR_PROGRAM_DIR");
    else qputenv("PELLIOR_PROGRAM_DIR", m_oldProgram);
}

QString TempDrives::drive(char letter, bool create) const
{
    const QString path = m_dir.path() + "/drives/" + QChar(letter);
    if (create) QDir().mkpath(path);
    return path;
}

QString TempDrives::programDir() const { return m_dir.path() + "/program"; }

void TempDrives::writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (f.open(QIODevice::WriteOnly)) f.write(bytes);
}

QByteArray TempDrives::readFile(const QString& path)
{
    QFile f(path);
    // A file that cannot be opened reads the same as an empty one.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
