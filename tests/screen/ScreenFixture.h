#pragma once

#include "common/NewsEdition.h"
#include "common/TempDrives.h"
#include "core/AppGlobals.h"
#include "core/Forms.h"
#include "core/Settings.h"
#include "core/SettingsFile.h"
#include "core/StartUp.h"
#include "engine/Links.h"
#include "platform/MessageSink.h"
#include "playlist/SessionState.h"
#include "screen/ScreenRegistration.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <gtest/gtest.h>

// Readable texts in test failures.
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

// A news edition on a 720 x 576 output with its data folder C:\Pellior3
// (playLogs and logos1-4 made), fresh settings and links, the screen's
// windows registered, and no settings files yet.
class ScreenFixture : public testing::Test {
protected:
    ScreenFixture()
    {
        StartUp::resetShared();
        Links::resetAll();
        Session = SessionState {};
        useNewsEdition(drives.programDir());
        App.Resolution = 720;
        for (const char* folder : { "playLogs", "logos1", "logos2", "logos3", "logos4" })
            QDir().mkpath(data(folder));
        MessageSink::clear();
        registerScreenAtStartUp();
    }
    ~ScreenFixture() override
    {
        Forms::unloadAll();
        Links::resetAll();
    }

    QString data(const QString& relative = {}) const
    {
        return drives.drive('C') + "/Pellior3" + (relative.isEmpty() ? QString() : "/" + relative);
    }
    // The lines of a file of the data folder.
    QStringList lines(const QString& relative) const
    {
        QStringList all = QString::fromLatin1(TempDrives::readFile(data(relative))).split("\r\n");
        if (!all.isEmpty() && all.last().isEmpty()) all.removeLast();
        return all;
    }
    // Writes a [General] section of `keys` to a file of the data folder.
    void writeIni(const QString& relative, const QStringList& keys) const
    {
        TempDrives::writeFile(data(relative), ("[General]\r\n" + keys.join("\r\n") + "\r\n").toLatin1());
    }
    // Lets a closed window go.
    static void flushDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    TempDrives drives;
};
