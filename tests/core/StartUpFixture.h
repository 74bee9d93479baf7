#pragma once

#include "common/TempDrives.h"

#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// A fresh machine for one start-up: drive C with an empty data folder
// C:\Pellior3, drive.ini naming C, a private runtime folder for the locks, and
// every hook of the main menu recorded instead of acting.
class StartUpFixture : public testing::Test {
protected:
    StartUpFixture();
    ~StartUpFixture() override;

    QString dataDir() const { return drives.drive('C') + "/Pellior3"; }
    void writeProgramFile(const QString& name, const QByteArray& bytes);
    void writeEditionIni(const QByteArray& generalLines);

    TempDrives drives;
    QTemporaryDir runtime;
    QByteArray oldRuntime;
    int startPlay = 0;
    int startLive = 0;
    QStringList opened;
    QStringList ends;
    QStringList viewed;
};
