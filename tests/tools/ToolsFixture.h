/*
 * Common ground for the tests of the tools windows: temporary drives, a news edition on them, and
 * shared state reset before and after each test. Links, panels, forms and the folder opener are
 * global, so whatever a test installs there would otherwise reach the next one.
 */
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
#include "playlist/OperatorPanels.h"
#include "prefs/DesktopPrograms.h"
#include "tools/FolderBox.h"
#include "tools/ToolsRegistration.h"
#include "ui/SharedFields.h"

#include <QCoreApplication>
#include <QDir>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <gtest/gtest.h>

// Found by gtest through the global namespace of QString, so that failed comparisons print
// readable text.
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

// A news edition with its data folder C:\Pellior3, the tools' windows
// registered and folders opened recorded instead of shown.
class ToolsFixture : public testing::Test {
protected:
    // The members exist before this body runs, so drives can be used here. The tools are
    // registered last, on state already reset.
    ToolsFixture()
    {
        StartUp::resetShared();
        Links::resetAll();
        useNewsEdition(drives.programDir());
        QDir().mkpath(data());
        MessageSink::clear();
        DesktopPrograms::setFolderOpener([this](const QString& folder) {
            openedFolders << folder;
            return true;
        });
        OperatorPanels::clear();
        registerToolsAtStartUp();
    }
    ~ToolsFixture() override
    {
        // Windows go first, and the posted deletions are carried out at once, while the links and
        // drives they may use still exist. The folder opener is dropped because it captures this
        // fixture.
        Forms::unloadAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        DesktopPrograms::setFolderOpener({});
        Links::resetAll();
        OperatorPanels::clear();
    }

    // Local path in the data folder: data() gives the folder itself, data("a.txt") the file a.txt
    // in it.
    QString data(const QString& relative = {}) const
    {
        return drives.drive('C') + "/Pellior3" + (relative.isEmpty() ? QString() : "/" + relative);
    }

    // Drops local files onto a widget as the desktop's file manager does.
    static void dropFiles(FolderBox* target, const QStringList& localPaths)
    {
        QMimeData mime;
        QList<QUrl> urls;
        for (const QString& p : localPaths)
            urls << QUrl::fromLocalFile(p);
        mime.setUrls(urls);
        // The mime data lives on the stack, so it is valid for the length of this call.
        target->takeDrop(&mime);
    }

    TempDrives drives;
    QStringList openedFolders;
};
