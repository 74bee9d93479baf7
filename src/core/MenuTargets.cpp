#include "MenuTargets.h"

#include "Placeholder.h"

#include <QHash>

namespace MenuTargets {

namespace {

struct Hooks {
    QHash<int, Opener> openers;
    Opener startPlay;
    Opener startLive;
    std::function<void(int)> moveLeft;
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

void setOpener(Target target, Opener opener)
{
    hooks().openers.insert(static_cast<int>(target), std::move(opener));
}

void open(Target target)
{
    const Opener opener = hooks().openers.value(static_cast<int>(target));
    if (opener)
        opener();
    else
        Placeholder::showFor(windowName(target), title(target));
}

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

void setOperatorWindowLeft(std::function<void(int)> move) { hooks().moveLeft = std::move(move); }

void moveOperatorWindowLeft(int left)
{
    if (hooks().moveLeft)
        hooks().moveLeft(left);
    else if (Placeholder* stand = Placeholder::find(windowName(Target::OperatorWindow)))
        stand->move(left, stand->y());
}

}
