#pragma once

#include <QString>

// The operator window's session, as the output window sees it: its flags and
// the boxes and buttons it changes while on air.
class OperatorLink {
public:
    static constexpr const char* Tag = "OPLINK";
    virtual ~OperatorLink();

    virtual int OnAirFlag() { return 0; }
    virtual void setOnAirFlag(int) { }
    virtual void setOutputWindowActive(int) { }
    virtual int OperatorWindowLoaded() { return 0; }
    virtual int LiveSessionRequested() { return 0; }
    virtual int ClipOverLive() { return 0; }

    virtual void setMinutesLeft(const QString&) { } // LBLTIME
    virtual QString minutesLeft() { return {}; } // empty without an operator window
    virtual void showLiveStatus() { } // picLiveStatus
    virtual void hideLiveStatus() { }
    virtual void hidePictureCover() { }
    virtual void hidePictureShield() { }
    virtual void SHOWPLAYLIST() { } // the grid after a pop
    virtual void ContinueWhatever() { }
    virtual void SetAspectRatio() { }
    virtual void startOnAirTimer() { } // Timer1, shield hidden
    virtual void showMonitorButton() { }
    virtual void resetInfoLinesButton() { }
    virtual void stopVideoDuringLive() { } // cmdStopVideoDuringLive_Click
    virtual void armBackIn(qint32 /*countdown*/, qint32 /*remaining*/) { }
    virtual void loadFailed() { } // the output window could not come up: back to idle
    virtual void cmdSMSPoll_Click() { } // the viewer-poll toggle
    virtual int ShockPoll_Visible() { return 0; } // -1 while the poll box is on
    virtual void setShockPoll_Visible(int) { }
    virtual int CricketButtonPressed() { return 0; } // -1 while the operator's score bar is wanted
    virtual void ShowHideCricketScores(int /*show*/) { }
    virtual void cmdStartStopInfoLines_Click() { } // the news lines' Start/Stop toggle
    // That toggle's caption: "Stop" while the lines run (a line switched on elsewhere).
    virtual void setStartStopInfoLinesCaption(const QString&) { }
    virtual void LoadOnlineVars() { } // the scroll buttons follow ShowCrawlers
};
