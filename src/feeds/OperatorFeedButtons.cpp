/*
 * Connects the operator window's feed buttons to handlers that check the on-air flag and then
 * either show a message or open the window by its name. attach() does the connecting; the handlers
 * keep no state of their own.
 */
#include "OperatorFeedButtons.h"

#include "core/Forms.h"
#include "frmDirectCricketScores.h"
#include "frmTessalyLogin.h"
#include "platform/ErrorTrap.h"
#include "platform/SharedHelpers.h"
#include "playlist/SessionState.h"
#include "playlist/frmMovieData.h"

#include <QPushButton>

namespace OperatorFeedButtons {

void attach(frmMovieData& window)
{
    const QString error = QStringLiteral("Unknown error FEEDS");
    // Either button may be null and is then passed over.
    for (QPushButton* cricket : { window.Command22, window.cmdCricketScores2 })
        if (cricket)
            ErrorTrap::connect(cricket, &QPushButton::clicked, &window, error, [] { Command22_Click(); });
    if (window.cmdStream)
        ErrorTrap::connect(
            window.cmdStream, &QPushButton::clicked, &window, error, [] { cmdStream_Click(); });
}

void Command22_Click()
{
    // Only 0 refuses here, while cmdStream_Click() requires exactly 1.
    if (Session.OnAirFlag == 0) {
        SharedHelpers::ShowMessage(QStringLiteral("For Direct Cricket Scores, Start the Channel First"));
        return;
    }
    Forms::show(QString::fromLatin1(frmDirectCricketScores::WindowName));
}

void cmdStream_Click()
{
    if (Session.OnAirFlag != 1) {
        SharedHelpers::ShowMessage(QStringLiteral("Start the Channel and then try again"));
        return;
    }
    Forms::show(QString::fromLatin1(frmTessalyLogin::WindowName));
}

}
