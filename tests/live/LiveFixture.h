#pragma once

#include "common/NewsEdition.h"
#include "common/TempDrives.h"
#include "core/AppGlobals.h"
#include "core/Forms.h"
#include "core/Settings.h"
#include "core/SettingsFile.h"
#include "core/StartUp.h"
#include "engine/Links.h"
#include "engine/OutputRegistration.h"
#include "engine/OverlaysLink.h"
#include "engine/frmPlay.h"
#include "live/LiveOutput.h"
#include "live/LiveRegistration.h"
#include "live/LiveState.h"
#include "media/CadmerDouble.h"
#include "platform/MessageSink.h"
#include "support/DoublePlayers.h"
#include "playlist/OutputWindow.h"
#include "core/PlaylistEntry.h"
#include "core/PlaylistFile.h"
#include "playlist/SessionState.h"
#include "playlist/frmMovieData.h"
#include "support/LinkFakes.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

// The overlays as the live inputs call them, one line a call.
class RecordingOverlays : public FakeOverlaysLink {
public:
    explicit RecordingOverlays(QStringList& calls)
        : m_calls(calls)
    {
    }
    void refreshLogos() override { m_calls << "refreshLogos"; }
    void HideChannelLogozForAds() override { m_calls << "HideChannelLogozForAds"; }
    void HideCONTROLS() override { m_calls << "HideCONTROLS"; }
    void EnableLogos() override { m_calls << "EnableLogos"; }
    void showMagicBarsNow() override { m_calls << "showMagicBarsNow"; }
    int MagicBarsAreShowing() override { return magicBars; }
    int magicBars = 0;

private:
    QStringList& m_calls;
};

// A news-edition data folder on a 720 x 576 output with every live subsystem
// registered, the overlays recorded, and an output window on the recording
// player with its live side attached (not loaded: nothing plays until a test
// says so).
class LiveFixture : public testing::Test {
protected:
    LiveFixture()
    {
        StartUp::resetShared();
        Links::resetAll();
        Live = LiveFlags {};
        Session = SessionState {};
        useNewsEdition(drives.programDir());
        Settings.run.AdFolder = "C:\\Ads";
        Settings.run.CategoryFolders[1] = "C:\\Media\\Movies";
        for (const char* folder :
            { "Pellior3/PlayLogs", "Pellior3/Backgrounds", "Pellior3/NewsClips", "Ads", "Media/Movies" })
            QDir().mkpath(drives.drive('C') + "/" + folder);
        PlaylistFile::write("C:\\Pellior3\\PlayList.Ref", {});
        MessageSink::clear();
        // Every player the windows make reports the devices the test sets.
        Players::setFactory([this](QObject* parent) -> Cadmer* {
            auto* player = new CadmerDouble(parent);
            player->setDeviceList(0, videoDevices);
            player->setDeviceList(1, audioDevices);
            return player;
        });
        registerOutputWindow();
        registerLiveAtStartUp();
        Links::install<OverlaysLink>(std::make_unique<RecordingOverlays>(overlayCalls));
    }

    ~LiveFixture() override
    {
        Forms::unloadAll();
        m_window.reset();
        Links::resetAll();
        useDoublePlayers();
    }

    QString local(const QString& relative) const { return drives.drive('C') + "/" + relative; }
    void writeFile(const QString& relative, const QByteArray& bytes = "x")
    {
        TempDrives::writeFile(local(relative), bytes);
    }
    void writePicture(const QString& relative, const QColor& colour = Qt::blue)
    {
        QImage picture(32, 24, QImage::Format_RGB32);
        picture.fill(colour);
        QDir().mkpath(QFileInfo(local(relative)).path());
        picture.save(local(relative));
    }

    // The output window with its live side; `devices` is what its player reports as video inputs.
    frmPlay& output(const QString& devices = "Card A;Card B;Card C;")
    {
        if (!m_window) {
            auto* double1 = new CadmerDouble;
            double1->setDeviceList(0, devices);
            m_window = std::make_unique<frmPlay>(
                std::unique_ptr<Cadmer>(double1), std::make_unique<CadmerDouble>());
            LiveOutput::attach(*m_window);
        }
        return *m_window;
    }
    CadmerDouble& player() { return static_cast<CadmerDouble&>(output().Cadmer1()); }
    LiveOutput& live()
    {
        output();
        return *LiveOutput::current();
    }
    // The player's calls since the last look, without the device list look-ups.
    QStringList takeCalls()
    {
        QStringList calls = player().takeCalls();
        calls.removeAll("DeviceList(0)");
        return calls;
    }
    void closeOutput() { m_window.reset(); }

    frmMovieData& operatorWindow() { return frmMovieData::load(); }

    // The lines of the edition's settings file.
    QStringList iniLines()
    {
        const QString text = QString::fromLatin1(TempDrives::readFile(local("Pellior3/pelr.ini")));
        return text.split("\r\n", Qt::SkipEmptyParts);
    }

    TempDrives drives;
    QStringList overlayCalls;
    QString videoDevices = "Card A;Card B;Card C;";
    QString audioDevices = "Mic;Line In;";

private:
    std::unique_ptr<frmPlay> m_window;
};
