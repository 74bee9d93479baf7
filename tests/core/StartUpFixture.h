#pragma once

#include "common/TempDrives.h"

#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// A fresh machine for one start-up: drive C with an empty data folder
// C:\Pellior3, drive.ini naming C, a private runtime folder for the locks,
// free ports in place of the editions' guard ports, and every hook of the
// main menu recorded instead of acting.
class StartUpFixture : public testing::Test {
protected:
    StartUpFixture();
    ~StartUpFixture() override;

    QString dataDir() const { return drives.drive('C') + "/Pellior3"; }
    void writeProgramFile(const QString& name, const QByteArray& bytes);
    void writeEditionIni(const QByteArray& generalLines);
    // The port this world binds for an edition's guard port (8000 or 8700).
    quint16 guardPort(quint16 editionPort) const { return editionPort == 8700 ? livePort : newsPort; }

    TempDrives drives;
    QTemporaryDir runtime;
    quint16 newsPort = 0;
    quint16 livePort = 0;
    int startPlay = 0;
    int startLive = 0;
    QStringList opened;
    QStringList ends;
    QStringList viewed;
};
