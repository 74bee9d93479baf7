#pragma once

#include <QString>

// News lines 1-4, breaking news and captions.
class NewsLink {
public:
    static constexpr const char* Tag = "NWLINK";
    virtual ~NewsLink();

    virtual void RefreshInfoLines() { }
    virtual void HideInfoLinesOnly() { }
    virtual void tmrFlashNews_START(int /*line index 0..3*/) { } // the line on air when it is in use
    virtual void ShowBreakingNews(int) { }
    virtual void setBreakingNewsWanted(int) { }
    virtual QString BreakingNewsTemplateKind() { return {}; } // "PNG" for a picture-sequence template
    virtual int BreakingNewsOnAir() { return 0; }
    virtual void setBreakingNewsOnAir(int) { }
    virtual int BreakingNewsWanted() { return 0; }
    virtual int InfoLineStarted(int /*line 1..4*/) { return 0; }
    // Flash news lines 1 and 2 (boxes 4 and 5): the line's text, then its timer.
    virtual void LoadNewsLines(int /*line 0..1*/) { }
    virtual void startFlashNewsTimer(int /*box 4..5*/) { }
    virtual QString BreakingNewsLine(int /*index from 0*/) { return {}; } // as loaded when it started
};
