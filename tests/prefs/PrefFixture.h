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
#include "prefs/DesktopPrograms.h"
#include "prefs/PrefsRegistration.h"
#include "prefs/frmPref.h"
#include "ui/SharedFields.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

// A news edition at 720 x 576 with its data folder C:\Pellior3 (scripts,
// verticalads, skins), a private autostart folder, the dialog's windows
// registered and every outside program recorded instead of started.
class PrefFixture : public testing::Test {
protected:
    PrefFixture()
    {
        StartUp::resetShared();
        Links::resetAll();
        useNewsEdition(drives.programDir());
        Settings.playout.DisplayUnitNumber = 1;
        Settings.playout.DecklinkVol = 100;
        FontNames = QStringList { "Arial", "Liberation Sans", QString() };
        FontCount = 2;
        for (const char* folder : { "scripts", "verticalads", "skins/videobar", "ads" })
            QDir().mkpath(data(folder));
        oldConfig = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
        MessageSink::clear();
        DesktopPrograms::setStarter([this](const DesktopPrograms::Command& c) {
            started << QStringList { c.program } + c.arguments;
            return true;
        });
        DesktopPrograms::setFolderOpener([this](const QString& folder) {
            openedFolders << folder;
            return true;
        });
        registerPrefsAtStartUp();
    }
    ~PrefFixture() override
    {
        Forms::unloadAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        DesktopPrograms::setStarter({});
        DesktopPrograms::setFolderOpener({});
        Links::resetAll();
        qputenv("XDG_CONFIG_HOME", oldConfig);
    }

    // A local path below the data folder.
    QString data(const QString& relative = {}) const
    {
        return drives.drive('C') + "/Pellior3" + (relative.isEmpty() ? QString() : "/" + relative);
    }

    frmPref& open() { return *qobject_cast<frmPref*>(Forms::show("frmPref")); }
    frmPref* loaded() { return Forms::find<frmPref>("frmPref"); }

    static QByteArray read(const QString& path) { return TempDrives::readFile(path); }

    TempDrives drives;
    QTemporaryDir config;
    QByteArray oldConfig;
    QList<QStringList> started;
    QStringList openedFolders;
};
