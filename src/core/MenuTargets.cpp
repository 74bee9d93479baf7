#include "MenuTargets.h"

#include "Forms.h"


namespace MenuTargets {

namespace {

struct Hooks {
    Opener startPlay;
    Opener startLive;
};

Hooks& hooks()
{
    static Hooks h;
    return h;
}

struct WindowOfTarget {
    const char* name;
    const char* title;
};

// In the order of Target.
constexpr WindowOfTarget windows[] = {
    { "frmMovieData", "Playlist" },
    { "frmCat", "Category Folders" },
    { "frmScriptsForEdit", "Scrolls" },
    { "frmPref", "Settings" },
    { "frmNewsRelevant", "News Settings" },
    { "frmChannelLogos", "Channel Logos" },
    { "frmSupportTicket", "Support" },
};

QString title(Target target) { return QString::fromLatin1(windows[static_cast<int>(target)].title); }

}

QString windowName(Target target) { return QString::fromLatin1(windows[static_cast<int>(target)].name); }

void open(Target target) { Forms::show(windowName(target), title(target)); }

void setStartPlay(Opener press) { hooks().startPlay = std::move(press); }
void setStartLive(Opener press) { hooks().startLive = std::move(press); }

// Until the operator window exists, pressing its start only brings up its stand-in.
void pressStartPlay()
{
    if (hooks().startPlay)
        hooks().startPlay();
    else
        open(Target::OperatorWindow);
}

void pressStartLive()
{
    if (hooks().startLive)
        hooks().startLive();
    else
        open(Target::OperatorWindow);
}

void moveOperatorWindowLeft(int left)
{
    if (QWidget* window = Forms::find(windowName(Target::OperatorWindow))) window->move(left, window->y());
}

}
