#pragma once

#include <QString>

// Filler blocks, coming-up lists and the background music of blank slots.
class FillersLink {
public:
    static constexpr const char* Tag = "FLLINK";
    virtual ~FillersLink() = default;

    virtual void SetFillerPath(int /*category*/) = 0;
    virtual void MakeRandomChart2011() = 0;
    // Shuffles the filler order anew and lists it (FillerOrderList::show).
    virtual void MakeRandomNosList() = 0;
    virtual void PlayFillers() = 0;
    virtual void PlayComingUp(const QString& /*listDate*/) = 0;
    // false when the music folder is empty.
    virtual bool startMusic() = 0;
};
