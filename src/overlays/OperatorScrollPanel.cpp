/*
 * Finds the operator window's scroll controls by object name at each call and sets their caption,
 * enabled state or visibility.
 */
#include "OperatorScrollPanel.h"

#include "playlist/frmMovieData.h"

#include <QAbstractButton>
#include <QPushButton>

namespace {

// Null when no window is loaded, or when no child has both this name and this type.
template <class Control> Control* control(const char* name)
{
    frmMovieData* window = frmMovieData::loaded();
    return window ? window->findChild<Control*>(QString::fromLatin1(name)) : nullptr;
}

void enable(const char* name, bool enabled)
{
    if (QWidget* w = control<QWidget>(name)) w->setEnabled(enabled);
}

}

namespace OperatorScrollPanel {

void setScrollButtonCaption(const QString& caption)
{
    if (auto* button = control<QAbstractButton>("cmdStartStopScrolls")) button->setText(caption);
}

void setScrollButtonsEnabled(bool enabled)
{
    for (const char* name : { "cmdStartStopScrolls", "cmdRefreshScrolls", "cmdNextScroll" })
        enable(name, enabled);
}

// cmdNextScroll is also in setScrollButtonsEnabled's list, so whichever call comes last decides
// its state.
void setGotoControlsEnabled(bool enabled)
{
    for (const char* name : { "cmdNextScroll", "txtgoto", "cmdScrollGoto" })
        enable(name, enabled);
}

void releaseCover()
{
    frmMovieData* window = frmMovieData::loaded();
    if (!window) return;
    if (window->PictureCover) window->PictureCover->hide();
    if (window->cmdExit) window->cmdExit->setEnabled(true);
}

}
