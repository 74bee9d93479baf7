#pragma once

// Live inputs and the chroma key.
class LiveLink {
public:
    static constexpr const char* Tag = "LVLINK";
    virtual ~LiveLink();

    virtual void LiveStart() { }
    virtual void StartTV() { }
    virtual void StopLive() { }
    virtual void StopChroma() { }
    virtual void markStreamLost() { } // and tmrCheckStreamConnection on
    virtual void chromaOnVideo() { } // ChromaOnVideoPending and SetChromaNow
};
