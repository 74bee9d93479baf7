#include "TimeBox.h"

#include "core/Settings.h"
#include "engine/OverlayLayerTable.h"
#include "engine/frmPlay.h"
#include "media/Cadmer.h"
#include "platform/ErrorTrap.h"

#include <QTimer>

namespace {
int clockLayer() { return overlayLayerTable().layer(overlayLayerTable().ClockBox); }
}

TimeBox::TimeBox(frmPlay& window)
    : QObject(&window)
    , m_window(window)
{
    setObjectName(QStringLiteral("TimeBox"));
    tmrDeckLinkShockTime = new QTimer(this);
    tmrDeckLinkShockTime->setInterval(100);
    ErrorTrap::connect(tmrDeckLinkShockTime, &QTimer::timeout, this, QStringLiteral("Error in the clock box"),
        [this] { tmrDeckLinkShockTime_Timer(); });
}

TimeBox* TimeBox::of(frmPlay* window)
{
    if (!window) return nullptr;
    if (auto* box = window->findChild<TimeBox*>(QString(), Qt::FindDirectChildrenOnly)) return box;
    return new TimeBox(*window);
}

void TimeBox::ShowTimeBoxNow()
{
    if (Settings.playout.ShowTimeBox != 1) return;
    m_window.Cadmer1().SetPictureLayer(clockLayer(), m_window.PicShockwaveTimeBox->grab().toImage(),
        Settings.positions.CLOCKLEFT, Settings.positions.CLOCKTOP, 0, 255, 0, 0);
    tmrDeckLinkShockTime->start();
}

void TimeBox::tmrDeckLinkShockTime_Timer()
{
    m_window.Cadmer1().SetWindowLayer(clockLayer(), m_window.PicShockwaveTimeBox);
}

void TimeBox::HideTimeBoxNow()
{
    m_window.Cadmer1().SetPictureLayer(
        clockLayer(), m_window.PicShockwaveTimeBox->grab().toImage(), 0, 0, 0, 0, 0, 0);
    tmrDeckLinkShockTime->stop();
}
