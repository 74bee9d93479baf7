#pragma once

#include <QStringList>
#include <array>

// The live flags every window of the live inputs shares, for the whole run
// (one user-interface thread, no locks). The session flags LiveSessionActive
// and ClipOverLive are the operator session's (playlist/SessionState.h).
struct LiveFlags {
    // Entry k is 1 while a live input captures from card k of the player's
    // video device list; streams never mark it.
    std::array<qint16, 10> CaptureCardInUse {};
    // Input n - 1 is on the output: started by StartTV or ShowTVNo2-4, streams
    // too, until the output window closes.
    std::array<bool, 4> InputOnAir {};
    // 0 from the output window's load until capture input 1 placed and showed it.
    qint16 LiveWindowPlaced = 0;
    // The stream of input 1 is taken as lost and opened again every 10 seconds.
    qint16 StreamLost = 0;
    // Capture input 1 started; the operator window's key is applied at the
    // first media start that finds a tolerance above 0.
    quint8 ChromaOnStartPending = 0;
    // Set by the output window just before it keys a playlist item's video.
    quint8 ChromaOnVideoPending = 0;
    // The logos and overlays are hidden for a clip or timed ad over live.
    qint16 ControlsHiddenDuringVideoPlayoutDuringLive = 0;
    // "ADVT" when the clip the library loaded for live came from the spot-ad tab.
    QString LiveClipKind;
    // The input (1-4) the live input settings window edits.
    qint16 LiveSettingsInput = 1;
};

extern LiveFlags Live;

namespace LiveInputs {
// The device names of a player's device list text: each name ends with ";",
// text after the last ";" is none, and a text beginning "Error" names none.
QStringList deviceNames(const QString& listText);
// A stream address as the log may show it: without user name and password.
QString loggable(const QString& address);
}
