#pragma once

#include "ads/AdRequests.h"
#include "ads/AdsRegistration.h"
#include "ads/frmMakeAds.h"
#include "common/TempDrives.h"
#include "core/AppGlobals.h"
#include "core/Forms.h"
#include "core/Settings.h"
#include "core/StartUp.h"
#include "engine/Links.h"
#include "platform/MessageSink.h"
#include "playlist/SessionState.h"

#include <QDir>
#include <QTimer>
#include <gtest/gtest.h>

inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

// The ad builder loaded through its registration on a private data folder
// at an output of `resolution` pixels; its timers are driven by hand.
class MakeAdsFixture : public testing::Test {
protected:
    explicit MakeAdsFixture(int resolution = 720)
    {
        StartUp::resetShared();
        Links::resetAll();
        Session = SessionState {};
        AdRequests::get() = AdRequests {};
        App.DataFolder = "C:\\Pellior3";
        App.EditionDisplayName = "Pellior 3";
        App.Resolution = qint16(resolution);
        App.ScaleX = resolution / 800.0;
        App.ScaleY = resolution == 1920 ? 1.8 : resolution == 1280 ? 1.2 : resolution / 800.0;
        App.VideoFrameWidth = resolution == 1920 ? 1920 : resolution == 1280 ? 1280 : 720;
        App.VideoFrameHeight = resolution == 1920 ? 1080 : resolution == 1280 ? 720 : 576;
        App.EditionIniName = "pelr.ini";
        for (const char* folder : { "ads", "images", "images/templates" })
            QDir().mkpath(data(folder));
        registerAdsAtStartUp();
        MessageSink::clear();
        window = Forms::load<frmMakeAds>(frmMakeAds::WindowName);
        for (QTimer* t : window->findChildren<QTimer*>())
            t->stop();
    }

    ~MakeAdsFixture() override
    {
        Forms::unloadAll();
        Links::resetAll();
    }

    QString data(const QString& relative) const { return drives.drive('C') + "/Pellior3/" + relative; }

    TempDrives drives;
    frmMakeAds* window = nullptr;
};
