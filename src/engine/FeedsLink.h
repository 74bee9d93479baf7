#pragma once

#include <QString>

// The telephone remote, the ad-play report and the typed score bar.
class FeedsLink {
public:
    static constexpr const char* Tag = "FDLINK";
    virtual ~FeedsLink();

    virtual void TapiStart() { } // key C: the telephone line opens
    virtual void tmrDCricket_Timer() { } // the score panel's bar to layer 32

    virtual void OffTheLine() { }
    // file, "MOV"/"ADV"/"FIL" or the scroll band's "SCR", duration text.
    virtual void reportAsRun(const QString&, const QString&, const QString&) { }
    virtual int DirectScoresOnAir() { return 0; } // the typed score panel's bar is on layer 32
};
