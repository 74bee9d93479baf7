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

QString title(Target target)
{
    switch (target) {
    case Target::OperatorWindow:
        return QStringLiteral("Playlist");
    case Target::CategoryFolders:
        return QStringLiteral("Category Folders");
    case Target::AdGroups:
        return QStringLiteral("Scrolls");
    case Target::Settings:
        return QStringLiteral("Settings");
    case Target::NewsSettings:
        return QStringLiteral("News Settings");
    case Target::ChannelLogos:
        return QStringLiteral("Channel Logos");
    case Target::SupportPage:
        return QStringLiteral("Support");
    }
    return QString();
}

}

QString windowName(Target target)
{
    switch (target) {
    case Target::OperatorWindow:
        return QStringLiteral("frmMovieData");
    case Target::CategoryFolders:
        return QStringLiteral("frmCat");
    case Target::AdGroups:
        return QStringLiteral("frmScriptsForEdit");
    case Target::Settings:
        return QStringLiteral("frmPref");
    case Target::NewsSettings:
        return QStringLiteral("frmNewsRelevant");
    case Target::ChannelLogos:
        return QStringLiteral("frmChannelLogos");
    case Target::SupportPage:
        return QStringLiteral("frmSupportTicket");
    }
    return QString();
}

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
