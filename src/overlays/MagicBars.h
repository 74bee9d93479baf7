#pragma once

#include <QObject>

class FlashMovie;
class QTimer;
class frmPlay;

// The two magic bars (upper skin starsu.swf, lower starsd.swf) rendered in
// the output window's bar boxes and pushed to their layers every 100 ms while
// they are up. One per output window, a child of it.
class MagicBars : public QObject {
    Q_OBJECT

public:
    explicit MagicBars(frmPlay& window);
    static MagicBars* of(frmPlay* window);

    void showMagicBarsNow();
    void HideMagicBars();
    void tmrMagicBarSWF_Timer();

    // The bars' output rows from the operator's stored positions.
    static int upperBarTop(double magicBar1Top);
    static int lowerBarTop(double magicBar2Top, int videoFrameHeight);

    quint8 MagicBarsAreShowing = 0;
    FlashMovie* shockMagicU;
    FlashMovie* shockMagicD;
    QTimer* tmrMagicBarSWF;

private:
    void showBars();
    frmPlay& m_window;
};
