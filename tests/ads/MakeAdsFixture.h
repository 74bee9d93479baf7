/*
 * Builds a fresh ad builder window for a test, on temporary drives and with its timers stopped.
 * The constructor clears the shared state, describes the edition and output size in App, makes the
 * data folders, and only then loads the window. Tests act on the window directly, place files
 * below the folder that data() resolves, and fill the graphics list through addGraphic. The
 * destructor unloads the forms before it resets the links.
 */
#pragma once

#include "ads/AdRequests.h"
#include "ads/AdsRegistration.h"
#include "ads/frmMakeAds.h"
#include "ads/frmMakeAdsControls.h"
#include "common/TempDrives.h"
#include "core/AppGlobals.h"
#include "core/Forms.h"
#include "core/Settings.h"
#include "core/SettingsFile.h"
#include "core/StartUp.h"
#include "engine/Links.h"
#include "platform/MessageSink.h"
#include "render/RichTextBox.h"
#include "playlist/SessionState.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>
#include <QTimer>
#include <gtest/gtest.h>

#ifndef MAKE_ADS_PRINT_TO
#define MAKE_ADS_PRINT_TO
// GoogleTest calls this overload to print a QString as quoted text when a check fails. A file that
// defines MAKE_ADS_PRINT_TO before the include leaves it out.
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }
#endif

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
        App.EditionIniName = "pelr.ini";
        App.Resolution = qint16(resolution);
        // At 720 the scales are 0.9 and 0.96; at 1920 they are 2.4 and 1.8.
        App.ScaleX = resolution / 800.0;
        App.ScaleY = resolution == 1920 ? 1.8 : resolution == 1280 ? 1.2 : 0.96;
        App.VideoFrameWidth = resolution == 1920 ? 1920 : resolution == 1280 ? 1280 : 720;
        App.VideoFrameHeight = resolution == 1920 ? 1080 : resolution == 1280 ? 720 : 576;
        CurrentIniPath = SettingsFile::editionIni();
        for (const char* folder : { "ads", "images", "images/templates" })
            QDir().mkpath(data(folder));
        // The window is loaded by name below, so the ads have to be registered first.
        registerAdsAtStartUp();
        MessageSink::clear();
        window = Forms::load<frmMakeAds>(frmMakeAds::WindowName);
        // Stopping a timer keeps its interval, so tests can still check it and then call the tick
        // themselves.
        for (QTimer* t : window->findChildren<QTimer*>())
            t->stop();
    }

    ~MakeAdsFixture() override
    {
        // The drives member is destroyed after this body, so the files still exist while the forms
        // unload.
        Forms::unloadAll();
        Links::resetAll();
    }

    QString data(const QString& relative) const { return drives.drive('C') + "/Pellior3/" + relative; }
    QStringList adsFiles() const { return QDir(data("ads")).entryList(QDir::Files); }

    // The values the ad library would fill in for an ad named `name`.
    void nameAd(const QString& name)
    {
        window->lblAdname->setText(name);
        AdRequests::get().AdTextFileName = name + ".mt";
    }

    // A row of the graphics list as the graphic picker appends it.
    void addGraphic(int box, const QString& file, int seconds = 5, int effect = 12)
    {
        // Rows() counts the heading row, so the first graphic gets number 1. The cells run number,
        // box, file, effect, seconds, with effect before seconds, unlike the parameters.
        window->MSFlexGrid1->AddItem(QStringLiteral("%1\t%2\t%3\t%4\t%5")
                                         .arg(window->MSFlexGrid1->Rows())
                                         .arg(box)
                                         .arg(file)
                                         .arg(effect)
                                         .arg(seconds));
        window->Check1[size_t(box)]->setChecked(true);
    }

    QString writePicture(const QString& relative, QSize size = QSize(100, 40), QColor colour = Qt::red)
    {
        // QImage::save takes the format from the file's suffix, so the name decides what is
        // written.
        QImage image(size, QImage::Format_RGB32);
        image.fill(colour);
        const QString path = data(relative);
        QDir().mkpath(QFileInfo(path).path());
        image.save(path);
        return path;
    }

    TempDrives drives;
    frmMakeAds* window = nullptr;
};
