#pragma once

#include <QString>

class frmPlay;

// Live inputs and the chroma key.
class LiveLink {
public:
    static constexpr const char* Tag = "LVLINK";
    virtual ~LiveLink() = default;

    // The output window's load hands the window over before anything plays,
    // so that its player's media-started event reaches the live inputs.
    virtual void attachOutputWindow(frmPlay&) = 0;
    virtual void LiveStart() = 0;
    virtual void StartTV() = 0;
    virtual void StopLive() = 0;
    virtual void StopChroma() = 0; // StopChroma(0): the main video's key off
    virtual void markStreamLost() = 0; // and tmrCheckStreamConnection on
    virtual void chromaOnVideo() = 0; // ChromaOnVideoPending and SetChromaNow

    // Picture-in-picture of live input 1 on the clip layer.
    virtual void StartPIP() = 0;
    virtual void HidePIP() = 0;
    virtual void StartVideo4LivePIP(const QString& /*file*/) = 0;
    // The end of a clip or timed ad over live: the next ad, or back to live.
    virtual void cadmost2_MovieOver() = 0;
};
