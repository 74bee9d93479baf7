/*
 * Connects the loudness object to the rest of the program at start-up. Air events reach it through
 * an installed link, and the output's players ask it for their sound filters through a callback.
 * The window parts are handed over as a function that receives the operator's window, so the
 * widgets are built when that function runs. From then on signals drive them: meterChanged for the
 * meter, progressed for the label and measured for the lists.
 */
#include "LoudnessRegistration.h"

#include "engine/Links.h"
#include "engine/LoudnessLink.h"
#include "loudness/LibraryLoudness.h"
#include "loudness/LoudnessMeasurer.h"
#include "loudness/LoudnessMeterPanel.h"
#include "loudness/LoudnessOnAir.h"
#include "media/MpvPlayer.h"
#include "playlist/OperatorPanels.h"
#include "playlist/frmMovieData.h"

#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <algorithm>
#include <QListWidget>

namespace {

QString measuringText(const LoudnessMeasurer& measurer)
{
    if (measurer.toMeasure() == 0) return {};
    // The clip being measured is counted as well, so 3 done of 10 reads "4 of 10"; taking the
    // smaller value keeps 10 done of 10 from reading "11 of 10".
    return QStringLiteral("Measuring loudness: %1 of %2")
        .arg(std::min(measurer.measuredSoFar() + 1, measurer.toMeasure()))
        .arg(measurer.toMeasure());
}

class LoudnessEntries : public LoudnessLink {
public:
    void entryOnAir(const QString& file, const QString& title) override
    {
        LoudnessOnAir::instance().entryOnAir(file, title);
    }
};

}

void registerLoudnessAtStartUp()
{
    Links::install<LoudnessLink>(std::make_unique<LoudnessEntries>());
    MpvPlayer::setOnAirSoundFilters([](const QString& source, double from, double till, bool ahead) {
        return LoudnessOnAir::instance().filtersFor(source, from, till, ahead);
    });
    OperatorPanels::add([](frmMovieData& window) {
        if (window.Picture10 && window.Picture10->layout()) {
            auto* panel
                = new LoudnessMeterPanel([] { return LoudnessOnAir::instance().meter().reading(); }, window.Picture10);
            QObject::connect(
                &LoudnessOnAir::instance(), &LoudnessOnAir::meterChanged, panel, &LoudnessMeterPanel::figuresChanged);
            window.Picture10->layout()->addWidget(panel);
        }
        // Asks for the measurer on each call instead of keeping it, since there is none until the
        // data folder is known; until then a path has no figure.
        const auto lookup = [](const QString& path) {
            LoudnessMeasurer* measurer = LoudnessOnAir::instance().measurer();
            return measurer ? measurer->lastOf(path) : std::nullopt;
        };
        // Beside the library's buttons: how far the measuring has come, while it measures.
        if (window.cmdRefresh && window.cmdRefresh->parentWidget()->layout()) {
            auto* progress = new QLabel(window.cmdRefresh->parentWidget());
            progress->setObjectName(QStringLiteral("lblLoudnessProgress"));
            progress->hide();
            window.cmdRefresh->parentWidget()->layout()->addWidget(progress);
            const auto show = [progress] {
                const LoudnessMeasurer* measurer = LoudnessOnAir::instance().measurer();
                const QString text = measurer ? measuringText(*measurer) : QString();
                progress->setText(text);
                progress->setVisible(!text.isEmpty());
            };
            QObject::connect(&LoudnessOnAir::instance(), &LoudnessOnAir::progressed, progress, show);
            // Measuring may already be under way, and the label would otherwise stay hidden until
            // the next change.
            show();
        }
        for (QListWidget* list : window.FileForTab) {
            if (!list) continue;
            // A view does not own its delegate, so the list is made its parent and deletes it.
            list->setItemDelegate(new LibraryLoudness(lookup, list));
            // A clip measured since shows its figure at once.
            QObject::connect(&LoudnessOnAir::instance(), &LoudnessOnAir::measured, list->viewport(),
                [viewport = list->viewport()] { viewport->update(); });
        }
    });
}
