#pragma once

#include <QString>

// News lines 1-4, breaking news and captions.
class NewsLink {
public:
    static constexpr const char* Tag = "NWLINK";
    virtual ~NewsLink() = default;

    virtual void RefreshInfoLines() = 0;
    virtual void HideInfoLinesOnly() = 0;
    virtual void tmrFlashNews_START(int /*line index 0..3*/) = 0; // the line on air when it is in use
    virtual void ShowBreakingNews(int) = 0;
    virtual void setBreakingNewsWanted(int) = 0;
    virtual QString BreakingNewsTemplateKind() = 0; // "PNG" for a picture-sequence template
    virtual int BreakingNewsOnAir() = 0;
    virtual void setBreakingNewsOnAir(int) = 0;
    virtual int BreakingNewsWanted() = 0;
    virtual int InfoLineStarted(int /*line 1..4*/) = 0;
    // Flash news lines 1 and 2 (boxes 4 and 5): the line's text, then its timer.
    virtual void LoadNewsLines(int /*line 0..1*/) = 0;
    virtual void startFlashNewsTimer(int /*box 4..5*/) = 0;
    virtual QString BreakingNewsLine(int /*index from 0*/) = 0; // as loaded when it started
};
