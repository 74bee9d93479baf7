#pragma once

#include <QString>

// The operator window's session, as the output window sees it: its flags and
// the boxes and buttons it changes while on air.
class OperatorLink {
public:
    static constexpr const char* Tag = "OPLINK";
    virtual ~OperatorLink() = default;

    virtual int OnAirFlag() = 0;
    virtual void setOnAirFlag(int) = 0;
    virtual void setOutputWindowActive(int) = 0;
    virtual int OperatorWindowLoaded() = 0;
    virtual int LiveSessionRequested() = 0;
    virtual int ClipOverLive() = 0;

    virtual void setMinutesLeft(const QString&) = 0; // LBLTIME
    virtual QString minutesLeft() = 0; // empty without an operator window
    virtual void showLiveStatus() = 0; // picLiveStatus
    virtual void hideLiveStatus() = 0;
    virtual void hidePictureCover() = 0;
    virtual void hidePictureShield() = 0;
    virtual void SHOWPLAYLIST() = 0; // the grid after a pop
    virtual void ContinueWhatever() = 0;
    virtual void SetAspectRatio() = 0;
    virtual void startOnAirTimer() = 0; // Timer1, shield hidden
    virtual void showMonitorButton() = 0;
    virtual void resetInfoLinesButton() = 0; // the news lines' toggle back to "Start"
    virtual void stopVideoDuringLive() = 0; // cmdStopVideoDuringLive_Click
    virtual void armBackIn(qint32 /*countdown*/, qint32 /*remaining*/) = 0;
    virtual void loadFailed() = 0; // the output window could not come up: back to idle
    virtual void cmdSMSPoll_Click() = 0; // the viewer-poll toggle
    virtual int ShockPoll_Visible() = 0; // -1 while the poll box is on
    virtual void setShockPoll_Visible(int) = 0;
    virtual int CricketButtonPressed() = 0; // -1 while the operator's score bar is wanted
    virtual void ShowHideCricketScores(int /*show*/) = 0;
    virtual void cmdStartStopInfoLines_Click() = 0; // the news lines' Start/Stop toggle
    virtual int InfoLinesStoppedByOperator() = 0; // 1 after the operator stopped the lines
    // That toggle's caption: "Stop" while the lines run (a line switched on elsewhere).
    virtual void setStartStopInfoLinesCaption(const QString&) = 0;
    virtual void LoadOnlineVars() = 0; // the scroll buttons follow ShowCrawlers
};
