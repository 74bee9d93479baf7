#pragma once

#include <QObject>

class QTimer;
class frmPlay;

// The operator's cricket score bar on the score layer it shares with the typed
// score panel's bar (the output window's tmrDCricket): up with one picture
// push at the score position, then kept in step with its running movie by a
// 100 ms push. One per output window, a child of it.
class ScoreBars : public QObject {
    Q_OBJECT

public:
    explicit ScoreBars(frmPlay& window);
    static ScoreBars* of(frmPlay* window);

    // Stops the typed bar's push.
    void showCricketScoreBar();
    // Layer off; the push keeps running, as the bar may come back at once.
    void hideCricketScoreBar();
    void tmrCricketScoreswf_Timer();

    QTimer* tmrCricketScoreswf;

private:
    frmPlay& m_window;
};
