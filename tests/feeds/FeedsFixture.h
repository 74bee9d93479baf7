#pragma once

#include "common/TempDrives.h"
#include "core/AppGlobals.h"
#include "core/Forms.h"
#include "core/Settings.h"
#include "core/SettingsFile.h"
#include "core/StartUp.h"
#include "engine/Links.h"
#include "engine/OutputRegistration.h"
#include "engine/frmPlay.h"
#include "feeds/FeedsRegistration.h"
#include "media/CadmerDouble.h"
#include "platform/MessageSink.h"
#include "playlist/OperatorPanels.h"
#include "playlist/OperatorWindowFixture.h"
#include "playlist/OutputWindow.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <gtest/gtest.h>

inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

// The operator window over a news-edition data folder at C:\Pellior3, with
// the feeds' windows registered and their link installed; goOnAir() starts
// playout in the first output on the recording player.
class FeedsFixture : public OperatorWindowTest {
protected:
    void SetUp() override
    {
        OperatorWindowTest::SetUp();
        Links::resetAll();
        App.ScaleX = App.ScaleY = 0.96;
        App.OutputWidth = 720;
        App.OutputHeight = 576;
        App.Resolution = 720;
        Settings.playout.DisplayUnitNumber = 1;
        registerOutputWindow();
        registerFeedsWindows();
        installFeedsLink();
    }
    void TearDown() override
    {
        Forms::unloadAll();
        flushDeletes();
        OperatorWindowTest::TearDown();
        OutputWindows::setFactory({});
        OperatorPanels::clear();
        Links::resetAll();
        flushDeletes();
    }

    // Playout in the first output, one entry on the recording player.
    frmPlay& goOnAir()
    {
        PlaylistEntry alpha;
        alpha.Time = "07/03/2026 10:00:00";
        alpha.File = "Alpha.mpg";
        alpha.Duration = 60;
        alpha.CAT = 1;
        PlaylistFile::write("C:\\Pellior3\\PlayList.Ref", { alpha });
        window().SHOWPLAYLIST();
        window().Check1->setChecked(true);
        window().cmdStartPlaylist_Click();
        EXPECT_EQ(Session.OnAirFlag, 1);
        output().takeCalls();
        return *qobject_cast<frmPlay*>(window().outputWindow()->widget());
    }
    CadmerDouble& output() { return *static_cast<CadmerDouble*>(window().outputWindow()->Cadmer1()); }

    // A local path below the data folder.
    QString data(const QString& relative = {}) const
    {
        return drives.drive('C') + "/Pellior3" + (relative.isEmpty() ? QString() : "/" + relative);
    }
    // Writes a [General] section of `keys` to the edition's settings file.
    void writeIni(const QStringList& keys) const
    {
        TempDrives::writeFile(data("pelr.ini"), ("[General]\r\n" + keys.join("\r\n") + "\r\n").toLatin1());
    }
    static void flushDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
};
