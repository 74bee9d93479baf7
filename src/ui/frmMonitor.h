#pragma once

#include "ui/GetWorkingSetText.h"

#include <QPointer>
#include <QWidget>

class Cadmer;
class QLabel;
class QTimer;

// The small top-most monitor of what goes on air: a thumbnail of the output
// that the output player draws into Picture1, the output's two audio levels
// (in the editions with bars) and the program's own memory use (in the
// editions with the memory strip). Opened, fed and closed from outside.
class frmMonitor : public QWidget {
    Q_OBJECT

public:
    // `outputPlayer` is the output window's player control; `memory` says how
    // much memory the program holds.
    explicit frmMonitor(
        Cadmer* outputPlayer, WorkingSetSource memory = OwnWorkingSet, QWidget* parent = nullptr);
    ~frmMonitor() override;

    // The Monitor button: loads the window unless it is loaded for this
    // player, shows it and directs the output player's picture into Picture1.
    static frmMonitor* ShowMonitor(Cadmer* outputPlayer);
    // Closes the loaded monitor, if any (the session's Stop).
    static void Unload();
    // The loaded monitor, nullptr while it is closed.
    static frmMonitor* Loaded();

    QWidget* Picture1;
    QWidget* Picture2;
    QLabel* Label1;
    QLabel* lblRAM;
    QLabel* picVUBARL;
    QLabel* picVUBARDL;
    QLabel* picVUBARR;
    QLabel* picVUBARDR;
    QTimer* Timer1;
    QTimer* TimerRam;
    // Full scale of both bars in pixels.
    qint16 MeterHeight = 200;

    void Timer1_Timer();
    void TimerRam_Timer();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void Form_Load();

    QPointer<Cadmer> m_player;
    WorkingSetSource m_memory;
};
