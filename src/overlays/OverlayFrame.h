#pragma once

#include <QObject>

class frmPlay;

// The frame around breaks: every overlay family of the output window hidden
// at once (HideCONTROLS, when an ad or coming-up entry starts, or a timed ad
// or clip over live) and brought back in a fixed order (ShowCONTROLS, only
// ever through the window's delayed re-show tmrGapToShowControls). Families
// built elsewhere are reached through their links. One frame per output
// window, a child of it; OverlaysHidden is the session's (Session).
class OverlayFrame : public QObject {
    Q_OBJECT

public:
    explicit OverlayFrame(frmPlay& window);

    // The frame of `window`, made on first use; nullptr without a window.
    static OverlayFrame* of(frmPlay* window);

    void HideCONTROLS();
    void ShowCONTROLS();

    quint8 OverlaysShown = 0; // 1 once ShowCONTROLS has run to its end
    int WeatherWasShown = 0; // the weather box was up when the overlays were hidden

private:
    void placeNewsLines();
    frmPlay& m_window;
};
