#pragma once

#include <QObject>

class QTimer;
class QWidget;
class frmPlay;

// The two score bars sharing the score layer: the operator's cricket score
// bar and the typed score bar. Each goes up with one picture push at the
// score position and is then kept in step with its running movie by its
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
    void showTypedScoreBar();
    void tmrCricketScoreswf_Timer();
    void tmrDCricket_Timer();

    QTimer* tmrCricketScoreswf;
    QTimer* tmrDCricket;

private:
    void push(QWidget* box);
    frmPlay& m_window;
};
