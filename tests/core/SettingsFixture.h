#pragma once

#include "common/NewsEdition.h"
#include "common/TempDrives.h"
#include "core/AppGlobals.h"
#include "core/Settings.h"
#include "core/SettingsFile.h"
#include "platform/MessageSink.h"

#include <QStringList>
#include <gtest/gtest.h>

// Readable texts in test failures.
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

// A news edition at 1280 x 720 with its data folder C:\Pellior3, a fresh
// settings store and no settings files.
class SettingsFixture : public testing::Test {
protected:
    SettingsFixture()
    {
        App = AppGlobals {};
        useNewsEdition(drives.programDir());
        App.OutputWidth = 1280;
        App.OutputHeight = 720;
        Settings = SettingsStore {};
        Settings.playout.DisplayUnitNumber = 1;
        CurrentIniPath.clear();
        MessageSink::clear();
        QDir().mkpath(data());
    }

    QString data() const { return drives.drive('C') + "/Pellior3"; }

    // Writes a [General] section of `lines` to the local file `path`.
    static void writeIni(const QString& path, const QStringList& lines)
    {
        TempDrives::writeFile(path, ("[General]\r\n" + lines.join("\r\n") + "\r\n").toLatin1());
    }

    TempDrives drives;
};
