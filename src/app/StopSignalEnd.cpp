/*
 * Keeps the operator's unsaved list first, then stops the session if there is an output window;
 * without an operator window it does nothing.
 */
#include "app/StopSignalEnd.h"

#include "platform/ErrorTrap.h"
#include "playlist/frmMovieData.h"

#include <QString>

void endAfterStopSignal()
{
    ErrorTrap::ignore(QStringLiteral("STOPSIGNAL"), [] {
        frmMovieData* operatorWindow = frmMovieData::loaded();
        if (!operatorWindow) return;
        operatorWindow->keepUnsavedList();
        if (operatorWindow->outputWindow()) operatorWindow->cmdStopSession_Click();
    });
}
