#include "BlankLiveSlots.h"

#include "Links.h"
#include "MediaFolder.h"
#include "OperatorLink.h"
#include "PlayoutHost.h"
#include "PlayoutQueue.h"
#include "core/AppGlobals.h"
#include "core/Settings.h"
#include "media/Cadmer.h"
#include "platform/ErrorTrap.h"
#include "platform/VbValue.h"

#include <QTimer>

int BlankLiveSlots::MusicIndex = 0;

BlankLiveSlots::BlankLiveSlots(Cadmer& music, PlayoutQueue& queue, PlayoutHost& host, QTimer& countdown)
    : m_music(music)
    , m_queue(queue)
    , m_host(host)
    , tmrBLANKorLIVE(countdown)
{
}

int BlankLiveSlots::refreshMusicList()
{
    const QString folder = App.DataFolder + QStringLiteral("\\MP3");
    fileMP3 = listFolder(folder, QStringLiteral("*.*"));
    musicFolder = folder;
    lblTotalMP3 = int(fileMP3.size());
    return lblTotalMP3;
}

bool BlankLiveSlots::startMusic()
{
    if (lblTotalMP3 <= 0) return false;
    if (MusicIndex >= fileMP3.size() || MusicIndex < 0) MusicIndex = 0;
    playMusic();
    return true;
}

// A music file that does not open is not retried: the slot goes on without music.
void BlankLiveSlots::playMusic()
{
    ErrorTrap::ignore(QStringLiteral("MP3"), [this] {
        m_music.Open(musicFolder + u'\\' + fileMP3.value(MusicIndex), 0, 0, 0);
        m_music.Play();
    });
}

void BlankLiveSlots::CadmerMP3_MediaEnded()
{
    if (!m_queue.PlayMP3) return;
    MusicIndex += 1;
    // A folder that went away keeps the list it had.
    ErrorTrap::ignore(QStringLiteral("MP3LIST"), [this] { refreshMusicList(); });
    if (lblTotalMP3 <= MusicIndex) MusicIndex = 0;
    if (lblTotalMP3 > 0) playMusic();
}

void BlankLiveSlots::tmrBLANKorLIVE_Timer()
{
    // The operator's label holds the count (its Extend button adds to it);
    // without an operator window the queue's own count stands in.
    const QString shown = Links::call(&OperatorLink::minutesLeft);
    const double left = (shown.isEmpty() ? m_queue.MinutesLeft : Vb::Val(shown)) - 1;
    m_queue.MinutesLeft = left;
    Links::call(&OperatorLink::setMinutesLeft, QString::number(left, 'g', 15));
    if (left > 0) return;
    tmrBLANKorLIVE.stop();
    m_host.yieldToEvents();
    Links::call(&OperatorLink::hideLiveStatus);
    endSlot();
}

bool BlankLiveSlots::endSlotEarly()
{
    if (!tmrBLANKorLIVE.isActive()) return false;
    tmrBLANKorLIVE.stop();
    Links::call(&OperatorLink::hideLiveStatus);
    m_host.stopPlayPoints();
    m_host.yieldToEvents();
    Links::call(&OperatorLink::setMinutesLeft, {});
    Settings.run.PlayPosition = 0;
    endSlot();
    return true;
}

// The slot's record left the queue as it started: record 1 is the entry after it.
void BlankLiveSlots::endSlot()
{
    m_queue.LiveSlotOnAir = false;
    m_queue.PlayMP3 = false;
    m_music.Stop();
    m_queue.PlayTopVideo();
}
