#pragma once

#include <QObject>

class QTimer;
class frmPlay;

// The clock box on its layer: the output window loads the clock skin and
// keeps its texts; this puts the box on air, pushes it every 100 ms while it
// is up, and takes it down. One per output window, a child of it.
class TimeBox : public QObject {
    Q_OBJECT

public:
    explicit TimeBox(frmPlay& window);
    static TimeBox* of(frmPlay* window);

    void ShowTimeBoxNow(); // only while ShowTimeBox is 1
    void HideTimeBoxNow();
    void tmrDeckLinkShockTime_Timer();

    QTimer* tmrDeckLinkShockTime;

private:
    frmPlay& m_window;
};
