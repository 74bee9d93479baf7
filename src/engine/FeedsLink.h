#pragma once

#include <QString>

// The telephone remote and the ad-play report.
class FeedsLink {
public:
    static constexpr const char* Tag = "FDLINK";
    virtual ~FeedsLink();

    virtual void OffTheLine() { }
    // file, "MOV"/"ADV", duration text.
    virtual void reportAsRun(const QString&, const QString&, const QString&) { }
    virtual int DirectScoresOnAir() { return 0; } // the typed score panel's bar is on layer 32
};
