/*
 * Wires the now/next displays and the coming-up list to one recording player and one window, so
 * that a test can act on the real objects and read back what reached each layer.
 */
#pragma once

#include "QueueFixture.h"
#include "engine/ComingUpList.h"
#include "engine/NowNextBar.h"
#include "engine/NowPlayingName.h"
#include "engine/OverlayLayerTable.h"
#include "render/FlashMovie.h"

#include <QLabel>
#include <QTimer>
#include <QWidget>

// The output window's now/next displays and coming-up list over the
// recording player, with the layer table filled as the window's load does.
class NowNextFixture : public QueueFixture {
protected:
    NowNextFixture()
        : bar(new FlashMovie(&window))
        , barBox(new QWidget(&window))
        , comingMovie(new FlashMovie(&window))
        , currentTitle(new QLabel(&window))
        , name(player, window, *bar, *barBox)
        , nowNext(name, queue, host, window, *bar, *currentTitle)
        , comingUp(player, queue, host, window, *comingMovie, scrollState)
    {
        FillOverlayLayerTable(overlayLayerTable());
        comingMovie->loadTemplate(FlashTemplate::ComingUp);
        barBox->resize(390, 130);
        Settings.positions.NowBGLeft = 24;
        Settings.positions.NowBGTop = 328;
        Settings.nowNext.NowNextFont = "Arial";
        Settings.nowNext.NowTextSize = 12;
    }
    const CadmerDouble::Layer& layer(int number) const
    {
        // A layer the player does not hold reads as a default one, which spares the tests a null
        // check; it is static because a reference to it is returned.
        static const CadmerDouble::Layer none;
        const CadmerDouble::Layer* l = player.layer(number);
        return l ? *l : none;
    }
    QString text() const { return layer(35).source; }

    // The order matters: the window and its child widgets must exist before the displays that take
    // references to them, and name before nowNext. The window owns the children as their Qt
    // parent.
    QWidget window;
    FlashMovie* bar;
    QWidget* barBox;
    FlashMovie* comingMovie;
    QLabel* currentTitle;
    int scrollState = 0;
    NowPlayingName name;
    NowNextBar nowNext;
    ComingUpList comingUp;
};
