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

#include <QLayout>
#include <QListWidget>

namespace {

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
    MpvPlayer::setOnAirSoundFilters([](const QString& source, double from, double till) {
        return LoudnessOnAir::instance().filtersFor(source, from, till);
    });
    OperatorPanels::add([](frmMovieData& window) {
        if (window.Picture10 && window.Picture10->layout()) {
            auto* panel
                = new LoudnessMeterPanel([] { return LoudnessOnAir::instance().meter().reading(); }, window.Picture10);
            QObject::connect(
                &LoudnessOnAir::instance(), &LoudnessOnAir::meterChanged, panel, &LoudnessMeterPanel::figuresChanged);
            window.Picture10->layout()->addWidget(panel);
        }
        const auto lookup = [](const QString& path) {
            LoudnessMeasurer* measurer = LoudnessOnAir::instance().measurer();
            return measurer ? measurer->lastOf(path) : std::nullopt;
        };
        for (QListWidget* list : window.FileForTab) {
            if (!list) continue;
            list->setItemDelegate(new LibraryLoudness(lookup, list));
            // A clip measured since shows its figure at once.
            QObject::connect(&LoudnessOnAir::instance(), &LoudnessOnAir::measured, list->viewport(),
                [viewport = list->viewport()] { viewport->update(); });
        }
    });
}
