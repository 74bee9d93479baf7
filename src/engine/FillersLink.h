#pragma once

#include <QString>

// Filler blocks, coming-up lists and the background music of blank slots.
class FillersLink {
public:
    static constexpr const char* Tag = "FLLINK";
    virtual ~FillersLink();

    virtual void SetFillerPath(int /*category*/) { }
    virtual void MakeRandomChart2011() { }
    // Shuffles the filler order anew and lists it (FillerOrderList::show).
    virtual void MakeRandomNosList() { }
    virtual void PlayFillers() { }
    virtual void PlayComingUp(const QString& /*listDate*/) { }
    // false when the music folder is empty.
    virtual bool startMusic() { return false; }
};
