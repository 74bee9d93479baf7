#pragma once

#include <QWidget>

class Cadmer;
class QLabel;
class QPushButton;
class QTimer;

// "Video Point Fine Tuning": shows the frame of the movie at which an ad
// break begins, lets the operator step it by 1 or 10 seconds and writes the
// break's new time into the day grid's current row.
class frmVideoPoint : public QWidget {
    Q_OBJECT

public:
    frmVideoPoint();
    ~frmVideoPoint() override;

    // The movie file, the point in seconds and the break's time "HH:MM:SS".
    void setPoint(const QString& file, qint64 point, const QString& playTime);

    void Timer1_Timer();
    // One frame at second `s` (nothing below 1).
    void ShowPointFrame(qint64 s);
    // Moves the point by `seconds` (negative backwards) when the movie has it.
    void step(int seconds);
    void cmdOK_Click();

    Cadmer* Cadmer1;
    QLabel *lblfilename, *lblPoint, *lblPlaytime;
    QPushButton *Command6, *Command4, *Command3, *Command5, *cmdOK, *cmdCancel;
    QTimer* Timer1;
};
