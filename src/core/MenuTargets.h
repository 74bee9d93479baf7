#pragma once

#include <QString>
#include <functional>

// The windows the main menu opens (through Forms, by name), and the operator
// window's start buttons that the auto start presses.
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
void moveOperatorWindowLeft(int left);

}
