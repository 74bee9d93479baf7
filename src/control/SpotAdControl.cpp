#include "SpotAdControl.h"

#include "ToldDuring.h"
#include "core/Settings.h"
#include "platform/SafeFileName.h"
#include "platform/WinPath.h"
#include "playlist/PlaylistModel.h"
#include "playlist/SessionState.h"
#include "playlist/frmMovieData.h"

#include <QListWidget>
#include <QPersistentModelIndex>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>

namespace {

using Outcome = ControlProgram::Outcome;

// The library's tab of the ads folder.
constexpr int AdsTab = 10;

QListWidgetItem* listed(QListWidget& list, const QString& file)
{
    const QList<QListWidgetItem*> found = list.findItems(file, Qt::MatchFixedString);
    return found.isEmpty() ? nullptr : found.first();
}

}

Outcome SpotAdControl::play(frmMovieData& window, const QString& file)
{
    if (!SafeFileName::isBare(file))
        return { Outcome::Malformed, QStringLiteral("spot takes {\"file\": \"<a file of the ads folder>\"}") };
    const QString folder = Settings.run.AdFolder.trimmed();
    if (folder.isEmpty() || !WinPath::fileExists(folder + u'\\' + file))
        return { Outcome::Missing, QStringLiteral("The ads folder has no file ") + file };
    if (Session.LiveSessionActive == 1)
        return { Outcome::Refused, QStringLiteral("A spot ad over live is played from the live panel") };
    if (window.Rows() < 2) return { Outcome::Refused, QStringLiteral("The queue is empty") };

    if (!window.cmdNextVideo->isEnabled() || window.cmdNextVideo->isHidden())
        return { Outcome::Refused, QStringLiteral("Next is not available now") };

    QListWidget& ads = *window.FileForTab[AdsTab];
    if (!listed(ads, file)) window.cmdRefresh->click();
    QListWidgetItem* item = listed(ads, file);
    if (!item) return { Outcome::Refused, QStringLiteral("The ADS list does not show ") + file };

    // The operator's steps on the library and the grid, whose tab and row are theirs again after.
    const int tab = window.SSTab1->currentIndex();
    const QPersistentModelIndex row = window.FlexG->currentIndex();
    window.SSTab1->setCurrentIndex(AdsTab);
    ads.setCurrentItem(item);
    Outcome outcome = toldDuring([&] { window.FileForTab_DblClick(AdsTab); });
    if (outcome.kind == Outcome::Done) {
        if (!window.CmdIns->isEnabled()) {
            outcome = { Outcome::Refused, QStringLiteral("Insert is not available now") };
        } else {
            // Insert goes before the row chosen: the one after the entry on air,
            // and with no other entry, Add puts it there.
            QAbstractButton* place = window.Rows() > 2 ? static_cast<QAbstractButton*>(window.CmdIns) : window.cmdAdd;
            if (window.Rows() > 2) window.FlexG->setCurrentIndex(window.FlexGModel->index(1, 0));
            outcome = toldDuring([&] { place->click(); });
        }
    }
    if (outcome.kind == Outcome::Done) {
        outcome = toldDuring([&] { window.cmdNextVideo->click(); });
        if (outcome.kind != Outcome::Done) outcome.reason += QStringLiteral(" (the spot ad plays after the entry on air)");
    }
    window.SSTab1->setCurrentIndex(tab);
    if (row.isValid()) window.FlexG->setCurrentIndex(row);
    return outcome;
}
