#pragma once

// The scroll band of strip ads (the program's own engine or the outside signage player).
class ScrollBandLink {
public:
    static constexpr const char* Tag = "SBLINK";
    virtual ~ScrollBandLink();

    virtual void SetUpScrollBand() { }
    virtual void startScrollBand() { }
    virtual void HideScrollsOnly() { }
    virtual void ShowScrollsOnly() { }
    virtual void StopScrollGraphics() { }
    virtual void requestScrollStop() { } // ScrollStopRequest and the text-roll stop mark to -1
    virtual int TextRollMark() { return 0; }
    // Places the outside signage player's window (left and top in twips); nothing when it has none.
    virtual void MovePlayerWindow(double /*left*/, double /*top*/) { }
};
