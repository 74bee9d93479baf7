#pragma once

#include <QString>

// The telephone remote, the ad-play report and the typed score bar.
class FeedsLink {
public:
    static constexpr const char* Tag = "FDLINK";
    virtual ~FeedsLink() = default;

    virtual void TapiStart() = 0; // key C: the telephone line opens
    virtual void tmrDCricket_Timer() = 0; // the score panel's bar to layer 32

    virtual void OffTheLine() = 0;
    // file, "MOV"/"ADV"/"FIL" or the scroll band's "SCR", duration text.
    virtual void reportAsRun(const QString&, const QString&, const QString&) = 0;
    virtual int DirectScoresOnAir() = 0; // the typed score panel's bar is on layer 32
};
