#pragma once

#include <QString>
#include <QTemporaryDir>

// A private world for one test: a drives root with drive C mapped and an
// empty program folder, set through PELLIOR_DRIVES and PELLIOR_PROGRAM_DIR
// for as long as the object lives.
class TempDrives {
public:
    TempDrives();
    ~TempDrives();
    TempDrives(const TempDrives&) = delete;
    TempDrives& operator=(const TempDrives&) = delete;

    QString root() const { return m_dir.path(); }
    // The local folder of a drive letter; created when `create` is set.
    QString drive(char letter, bool create = true) const;
    QString programDir() const;
    // Writes `bytes` to the local path `path`, creating its folders.
    static void writeFile(const QString& path, const QByteArray& bytes);
    static QByteArray readFile(const QString& path);

private:
    QTemporaryDir m_dir;
    QByteArray m_oldDrives;
    QByteArray m_oldProgram;
};
