#pragma once

#include <QString>
#include <functional>

// The windows of later subsystems that the main menu opens, and the operator
// window's start buttons that the auto start presses. Each subsystem registers
// its opener at start-up; until it does, a placeholder window stands in.
namespace MenuTargets {

enum class Target {
    OperatorWindow, // frmMovieData
    CategoryFolders, // frmCat
    AdGroups, // frmScriptsForEdit
    Settings, // frmPref
    NewsSettings, // frmNewsRelevant
    ChannelLogos, // frmChannelLogos
    SupportPage, // frmSupportTicket
};

using Opener = std::function<void()>;

void setOpener(Target target, Opener opener);
// Opens (loading on first use) and shows the target window.
void open(Target target);

// The window's name as the program knows it ("frmMovieData").
QString windowName(Target target);

// The operator window's Start Play and Start Live.
void setStartPlay(Opener press);
void setStartLive(Opener press);
void pressStartPlay();
void pressStartLive();

// The operator window's left edge; the Start action puts it at 0.
void setOperatorWindowLeft(std::function<void(int left)> move);
void moveOperatorWindowLeft(int left);

}
