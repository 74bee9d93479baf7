/*
 * Ties an output session to its captions, pushes and HLS through one link object installed at
 * start-up. A session's start first stops what ran before, then builds what the settings ask for;
 * later calls about entries and breaks reach only the parts that exist. An HLS that cannot start
 * is logged and left out, while captions and pushes go on.
 */
#include "DistributionRegistration.h"

#include "DistributionLog.h"
#include "HlsOutput.h"
#include "HlsUpload.h"
#include "OnAirCaptions.h"
#include "Pushes.h"
#include "core/AppGlobals.h"
#include "core/Settings.h"
#include "engine/DistributionLink.h"
#include "engine/Links.h"
#include "media/CadmerPlayer.h"
#include "media/OutputEncoders.h"
#include "platform/RuntimeError.h"
#include "platform/WinPath.h"

#include <QCoreApplication>

namespace {

QString hlsFolder()
{
    const QString folder = Settings.distribution.HlsFolder.trimmed();
    if (!folder.isEmpty()) return WinPath::toLocal(folder);
    return WinPath::toLocal(App.DataFolder + QStringLiteral("\\hls"));
}

class Distribution : public DistributionLink {
public:
    void sessionStarted(Cadmer& output) override
    {
        // A start without a stop before it must not leave pushes or an HLS tied to the earlier
        // encoders.
        sessionStopped();
        // The recording double of the tests has no encoders.
        auto* player = dynamic_cast<CadmerPlayer*>(&output);
        if (!player) return;
        const DistributionSettings& s = Settings.distribution;
        // The frame size is asked for through the player when needed, not fixed here. The function
        // holds a plain pointer to the player, so sessionStopped has to take it out again.
        if (s.CaptionsBurnIn == 1)
            m_captions.burnInto(&output, [player] { return player->encoders().frameSize(); });
        if (!s.PushTargets.trimmed().isEmpty())
            m_pushes = std::make_unique<Pushes>(s.PushTargets, s.AlertStreamSeconds, player->encoders());
        // Only the HLS is set up below this return, so the pushes must be made before it.
        if (s.HlsOutput != 1) return;
        HlsOutput::Setup setup { hlsFolder(), s.HlsSegmentSeconds, s.HlsListSize, s.HlsRenditions };
        // The upload outlives the HLS: its streams write their last files after it.
        HlsOutput::Published published;
        if (!s.HlsUpload.trimmed().isEmpty()) {
            auto upload = std::make_shared<HlsUpload>(QUrl(s.HlsUpload.trimmed()));
            // With an address that is not valid, `published` stays empty and the HLS gets no
            // upload.
            if (upload->valid())
                published = [upload](const QString& name, const QByteArray& bytes) { upload->publish(name, bytes); };
        }
        auto hls = std::make_unique<HlsOutput>(setup, m_captions.track(), published);
        try {
            // The member is set only after start has returned, so a non-null m_hls means an HLS
            // that started; after an exception the local one is dropped.
            hls->start(player->encoders());
            m_hls = std::move(hls);
        } catch (const RuntimeError& e) {
            qCWarning(logDistribution).noquote() << "HLS does not start:" << e.text();
        }
    }

    void sessionStopped() override
    {
        // A break still open at the stop would otherwise make the next session's first
        // adBreakStarted return early.
        m_inBreak = false;
        m_captions.clear();
        m_captions.burnInto(nullptr, {});
        m_pushes.reset();
        m_hls.reset();
    }

    // The clip's folder is looked in only when its captions go somewhere.
    void entryOnAir(const QString& file, double fromSeconds, double tillSeconds) override
    {
        if (m_hls || Settings.distribution.CaptionsBurnIn == 1) m_captions.entryOnAir(file, fromSeconds, tillSeconds);
    }

    // The schedule's ad slot and the run of spot ads it plays are one break.
    void adBreakStarted(double plannedSeconds) override
    {
        // When a slot of 60 s starts and its first spot reports a start too, the second call is
        // ignored and the 60 s stand; the first end closes the break.
        if (m_inBreak) return;
        m_inBreak = true;
        if (m_hls) m_hls->breakStarted(plannedSeconds);
        if (m_pushes) m_pushes->breakStarted(plannedSeconds);
    }

    void adBreakEnded() override
    {
        if (!m_inBreak) return;
        m_inBreak = false;
        if (m_hls) m_hls->breakEnded();
        if (m_pushes) m_pushes->breakEnded();
    }

private:
    // Declared before the HLS, which is given its track, so it is destroyed after it.
    OnAirCaptions m_captions;
    std::unique_ptr<HlsOutput> m_hls;
    std::unique_ptr<Pushes> m_pushes;
    bool m_inBreak = false;
};

}

void registerDistributionAtStartUp()
{
    Links::install<DistributionLink>(std::make_unique<Distribution>());
    // Post routines run while the QCoreApplication is being destroyed, so the link is taken out
    // then and not left to the destruction of statics.
    qAddPostRoutine([] { Links::install<DistributionLink>(nullptr); });
}
