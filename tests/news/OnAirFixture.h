#pragma once

#include "NewsFixture.h"
#include "core/PlaylistFile.h"
#include "engine/Links.h"
#include "engine/OverlayLayerTable.h"
#include "engine/frmPlay.h"
#include "news/NewsRegistration.h"
#include "overlays/OverlaysRegistration.h"
#include "media/CadmerDouble.h"
#include "playlist/SessionState.h"

#include <QFile>
#include <QTimer>

// An output window on the recording player with the overlays and the news
// registered, loaded so the player's events reach them; its timers are
// driven by hand.
class OnAirFixture : public NewsFixture {
protected:
    OnAirFixture()
    {
        Links::resetAll();
        Session = SessionState {};
        App.ScaleX = App.ScaleY = 1.28;
        App.OutputWidth = 1024;
        App.OutputHeight = 768;
        App.VideoFrameWidth = 720;
        App.VideoFrameHeight = 576;
        App.EditionNews = 1;
        App.EditionDisplayName = "Pellior 3";
        Settings.playout.DoNotLogPlintor = 1;
        Settings.news.BNswfWidth = 645;
        Settings.news.BNswfHeight = 45;
        Settings.news.BNFont = "Arial";
        Settings.news.BNSize = 20;
        Settings.news.BNTextMarginLeft = 50;
        Settings.news.BNTextMarginTop = 85;
        Settings.news.capFont = "Arial";
        Settings.news.capfontSize = 15;
        PlaylistFile::write("C:\\Pellior3\\PlayList.Ref", {});
        FillOverlayLayerTable(overlayLayerTable());
        registerOverlaysAtStartUp();
        registerNewsAtStartUp();
    }

    ~OnAirFixture() override
    {
        window.reset();
        Links::resetAll();
    }

    // Loads the output window; the calls of its load are dropped.
    void load()
    {
        auto* player = new CadmerDouble;
        cadmer = player;
        window = std::make_unique<frmPlay>(std::unique_ptr<Cadmer>(player), std::make_unique<CadmerDouble>());
        window->Form_Load();
        for (QTimer* t : window->findChildren<QTimer*>())
            t->stop();
        MessageSink::clear();
        cadmer->takeCalls();
    }

    // A rich-text message of `text` in Arial at `points`.
    void writeRtf(const QString& relative, const QString& text, int points = 20)
    {
        write(relative,
            ("{\\rtf1\\ansi{\\fonttbl{\\f0\\fnil Arial;}}{\\colortbl "
             ";\\red255\\green255\\blue255;}\\cf1\\f0\\fs"
                + QString::number(points * 2) + " " + text + "\\par}")
                .toLatin1());
    }

    // The recorded player calls on `layer`, taken from the record with the others.
    QStringList callsOn(int layer)
    {
        QStringList picked;
        const QString mark = '(' + QString::number(layer) + ',';
        for (const QString& call : cadmer->takeCalls())
            if (call.contains(mark)) picked << call;
        return picked;
    }

    CadmerDouble* cadmer = nullptr;
    std::unique_ptr<frmPlay> window;
};
