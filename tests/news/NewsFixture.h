/*
 * Every test gets its own temporary C: drive with the news folders, and starts with shared state
 * reset and no recorded messages. Tests reach files by relative path, and win() gives the path of
 * the same file as the program knows it.
 */
#pragma once

#include "common/NewsEdition.h"
#include "common/TempDrives.h"
#include "core/AppGlobals.h"
#include "core/Settings.h"
#include "core/SettingsFile.h"
#include "core/StartUp.h"
#include "platform/MessageSink.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

// Texts as the failure messages print them.
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

// A data folder C:\Pellior3 under private drives, with the news folders.
class NewsFixture : public testing::Test {
protected:
    NewsFixture()
    {
        // Settings are global and outlast a test, so the reset comes before anything is set up.
        StartUp::resetShared();
        useNewsEdition(drives.programDir());
        for (const char* folder : { "Info1", "Info2", "Info3", "Info4", "skins", "playLogs" })
            QDir().mkpath(data(folder));
        MessageSink::clear();
    }

    QString data(const QString& relative) const { return drives.drive('C') + "/Pellior3/" + relative; }
    static QString win(const QString& relative)
    {
        // "Info1/A.RTF" becomes C:\Pellior3\Info1\A.RTF.
        return "C:\\Pellior3\\" + QString(relative).replace('/', '\\');
    }
    void write(const QString& relative, const QByteArray& bytes) const
    {
        TempDrives::writeFile(data(relative), bytes);
    }
    QByteArray read(const QString& relative) const { return TempDrives::readFile(data(relative)); }
    bool exists(const QString& relative) const { return QFileInfo::exists(data(relative)); }

    // Members are built before the constructor's body, which already needs the drives.
    TempDrives drives;
};
