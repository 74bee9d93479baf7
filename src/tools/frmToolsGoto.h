#pragma once

#include "ui/CpuUsage.h"

#include <QWidget>
#include <memory>

class QLabel;
class QPushButton;
class QTimer;

// The shortcut bar: a narrow top-most tool window with the settings windows
// the operator opens most, and a processor-load figure refreshed every 300 ms
// while the bar shows: a hidden bar takes no samples, and showing it takes
// one at once, so that it opens on a current figure.
class frmToolsGoto : public QWidget {
    Q_OBJECT
public:
    frmToolsGoto();
    ~frmToolsGoto() override;
    void Form_Load();

    // Where new bars read the processor statistics (tests give their own).
    static inline clsCPUUsage::StatSource StatSource = clsCPUUsage::readProcStat;

    QPushButton *Command1, *Command2, *Command3, *Command4, *Command5;
    QLabel* lblCPU;
    QTimer* Timer1;

    void Command4_Click();
    void Timer1_Timer();
    // The figure shown for a measured load: a quarter of it, plus 2.
    static QString loadText(qint32 usage);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    std::unique_ptr<clsCPUUsage> m_cpu;
};
