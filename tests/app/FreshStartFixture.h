#pragma once

#include "common/TempDrives.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

// The whole program on a fresh machine: the registrations of the program's
// entry, drive C with the data folder C:\Pellior3 named by drive.ini, a
// private runtime folder and a free port in place of the single-instance
// port, and a program end that only records its message.
class FreshStartFixture : public testing::Test {
protected:
    FreshStartFixture();
    ~FreshStartFixture() override;

    QString dataDir() const { return drives.drive('C') + "/Pellior3"; }
    void writeEditionIni(const QByteArray& generalLines);

    TempDrives drives;
    QTemporaryDir runtime;
    QStringList ends;
};
