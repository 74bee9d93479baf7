#include "BackInCounter.h"

#include "core/Settings.h"
#include "engine/OverlayLayerTable.h"
#include "media/Cadmer.h"
#include "platform/WinPath.h"
#include "playlist/TimeText.h"

#include <cmath>

namespace {

constexpr int White = 0xFFFFFF;

int backgroundLayer() { return overlayLayerTable().layer(overlayLayerTable().NowNextBackground); }
int textLayer() { return overlayLayerTable().layer(overlayLayerTable().NowNextText); }

void takeOff(Cadmer& player)
{
    const NowNextSettings& n = Settings.nowNext;
    player.SetTextLayer(textLayer(), {}, n.NowNextMarginLeft + Settings.positions.NowBGLeft,
        n.NowNextMarginTop + Settings.positions.NowBGTop, n.NowNextFont, n.NowTextSize, true,
        n.NowTextItalics != 0, White, -1, 0, 0);
    player.SetSequenceLayer(backgroundLayer(), {}, 0, 0, 0, 0, 0);
}

}

bool BackInCounter::armForBreak(long long seconds)
{
    const qint32 margin = Settings.nowNext.BackInSecsMargin;
    if (margin <= 0 || seconds <= margin) return false;
    arm(qint32(seconds - margin - 3), margin + 1);
    return true;
}

void BackInCounter::arm(qint32 countdown, qint32 remaining)
{
    BackInCountdown = countdown;
    BackInRemaining = remaining;
}

bool BackInCounter::tick(Cadmer& player)
{
    if (--BackInCountdown > 0) return true;
    BackInShowing = true;
    const NowNextSettings& n = Settings.nowNext;
    const PositionSettings& p = Settings.positions;
    if (BackInCountdown == 0) {
        const QString& skin = n.BackInPNGSkin;
        if (!skin.isEmpty() && WinPath::fileExists(skin))
            m_pattern = skin.left(skin.lastIndexOf(u'\\') + 1) + QStringLiteral("*.") + skin.right(3);
        player.SetSequenceLayer(backgroundLayer(), {}, 0, 0, 0, 0, 0);
        player.SetSequenceLayer(backgroundLayer(), m_pattern, p.BackinBGLeft, p.BackinBGTop, 0, 255, 1);
    }
    if (--BackInRemaining < 0) {
        BackInShowing = false;
        takeOff(player);
        return false;
    }
    player.SetTextLayer(textLayer(), TimeText::SecondsToHMS(BackInRemaining).right(5),
        n.BackinMarginLeft + p.BackinBGLeft, n.BackinMarginTop + p.BackinBGTop, n.NowNextFont, n.NowTextSize,
        true, n.NowTextItalics != 0, White, -1, 0, 0);
    player.SetLayerAlpha(backgroundLayer(), 255);
    return true;
}

void BackInCounter::clear(Cadmer* player)
{
    if (BackInShowing && player) takeOff(*player);
    BackInShowing = false;
    BackInCountdown = 0;
    BackInRemaining = 0;
}
