#pragma once

#include <QString>

// News lines 1-4, breaking news and captions.
class NewsLink {
public:
    static constexpr const char* Tag = "NWLINK";
    virtual ~NewsLink();

    virtual void RefreshInfoLines() { }
    virtual void HideInfoLinesOnly() { }
    virtual void ShowBreakingNews(int) { }
    virtual void setBreakingNewsWanted(int) { }
    virtual QString BreakingNewsTemplateKind() { return {}; } // "PNG" for a picture-sequence template
    virtual int BreakingNewsOnAir() { return 0; }
    virtual QString BreakingNewsLine(int /*index from 0*/) { return {}; } // as loaded when it started
};
