#pragma once

#include <QString>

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

    // The session's end: the band's timers off, its ads ended, the outside
    // signage player's keeper off and the player closed.
    virtual void StopAllTimers() { }
    virtual int ScrollAdsActive() { return 0; } // -1 once the band's own engine has started ads
    virtual void EndPlayAdForm() { }
    virtual void StopSignagePlayer() { } // tmrRefreshScala off, ClosePlayer

    // The operator's scroll controls.
    virtual QString ScrollEngineMode() { return {}; } // "CORVANE" or "SCALA"
    virtual int ScrollState() { return 0; } // 1 running, 2 stopped
    virtual void SkeySPressed() { } // Start/Stop of the band's own engine
    virtual void toggleSignageScrolls() { } // Start/Stop with the outside signage player
    virtual void SkipToNextAD() { }
    virtual void GotoAdRecordInScriptFile(int /*record*/) { }
    virtual void RTXSCROOOOLPART2() { } // Refresh: the text picture back at its start
    virtual void LoadScala() { }
    // Places the outside signage player's window (left and top in twips); nothing when it has none.
    virtual void MovePlayerWindow(double /*left*/, double /*top*/) { }
};
