#pragma once

#include <QString>

// The scroll band of strip ads (the program's own engine or the outside signage player).
class ScrollBandLink {
public:
    static constexpr const char* Tag = "SBLINK";
    virtual ~ScrollBandLink() = default;

    virtual void SetUpScrollBand() = 0;
    virtual void startScrollBand() = 0;
    virtual void HideScrollsOnly() = 0;
    virtual void ShowScrollsOnly() = 0;
    virtual void StopScrollGraphics() = 0;
    virtual void requestScrollStop() = 0; // ScrollStopRequest and the text-roll stop mark to -1
    virtual int TextRollMark() = 0;

    // The session's end: the band's timers off, its ads ended, the outside
    // signage player's keeper off and the player closed.
    virtual void StopAllTimers() = 0;
    virtual int ScrollAdsActive() = 0; // -1 once the band's own engine has started ads
    virtual void EndPlayAdForm() = 0;
    virtual void StopSignagePlayer() = 0; // tmrRefreshScala off, ClosePlayer

    // The operator's scroll controls.
    virtual QString ScrollEngineMode() = 0; // "CORVANE" or "SCALA"
    virtual int ScrollState() = 0; // 1 running, 2 stopped
    virtual void SkeySPressed() = 0; // Start/Stop of the band's own engine
    virtual void toggleSignageScrolls() = 0; // Start/Stop with the outside signage player
    virtual void SkipToNextAD() = 0;
    virtual void GotoAdRecordInScriptFile(int /*record*/) = 0;
    virtual void RTXSCROOOOLPART2() = 0; // Refresh: the text picture back at its start
    virtual void LoadScala() = 0;
    // Places the outside signage player's window (left and top in twips); nothing when it has none.
    virtual void MovePlayerWindow(double /*left*/, double /*top*/) = 0;
};
