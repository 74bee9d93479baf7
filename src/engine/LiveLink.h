#pragma once

#include <QString>

class frmPlay;

// Live inputs and the chroma key.
class LiveLink {
public:
    static constexpr const char* Tag = "LVLINK";
    virtual ~LiveLink();

    // The output window's load hands the window over before anything plays,
    // so that its player's media-started event reaches the live inputs.
    virtual void attachOutputWindow(frmPlay&) { }
    virtual void LiveStart() { }
    virtual void StartTV() { }
    virtual void StopLive() { }
    virtual void StopChroma() { } // StopChroma(0): the main video's key off
    virtual void markStreamLost() { } // and tmrCheckStreamConnection on
    virtual void chromaOnVideo() { } // ChromaOnVideoPending and SetChromaNow

    // Picture-in-picture of live input 1 on the clip layer.
    virtual void StartPIP() { }
    virtual void HidePIP() { }
    virtual void StartVideo4LivePIP(const QString& /*file*/) { }
    // The end of a clip or timed ad over live: the next ad, or back to live.
    virtual void cadmost2_MovieOver() { }
};
