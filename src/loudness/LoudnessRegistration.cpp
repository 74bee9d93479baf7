#include "LoudnessRegistration.h"

#include "engine/Links.h"
#include "engine/LoudnessLink.h"
#include "loudness/LoudnessMeterPanel.h"
#include "loudness/LoudnessOnAir.h"
#include "media/MpvPlayer.h"
#include "playlist/OperatorPanels.h"
#include "playlist/frmMovieData.h"

#include <QLayout>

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
        if (!window.Picture10 || !window.Picture10->layout()) return;
        window.Picture10->layout()->addWidget(
            new LoudnessMeterPanel([] { return LoudnessOnAir::instance().meter().reading(); }, window.Picture10));
    });
}
