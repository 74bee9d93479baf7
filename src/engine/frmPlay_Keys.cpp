// The operator keys of the output window: one entry point for key presses
// on the window, the operator window's transport buttons and the telephone
// remote, so that all three obey the same guard.
#include "BlankLiveSlots.h"
#include "FeedsLink.h"
#include "Links.h"
#include "NewsLink.h"
#include "OperatorLink.h"
#include "PlayoutQueue.h"
#include "core/Forms.h"
#include "core/OperatorStop.h"
#include "core/Settings.h"
#include "frmPlay.h"
#include "media/Cadmer.h"
#include "platform/ErrorTrap.h"
#include "platform/VbValue.h"
#include "playlist/SessionState.h"
#include "playlist/frmMovieData.h"
#include "ui/VirtualKey.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QTimer>

namespace {
constexpr double SeekStep = 15;
constexpr qint32 ResumeSkip = 180;
}

bool frmPlay::keysHeldBack(int keyCode) const
{
    // With scroll ads on, the keys wait for the band's first start of this
    // output session, unless a filler, an ad or a category-9 entry plays.
    const bool scrollsStarted = m_queue->SCROLLS_ALREADY_INITED || m_queue->ScrollStartDone;
    const bool category9 = m_queue->NoScrollItem || m_queue->CurrentCategory == 9;
    return !m_queue->PLAYINGFILLER && !category9 && Settings.scroll.ShowCrawlers == 1 && keyCode != 'X'
        && !scrollsStarted && !m_queue->PLAYINGSPOTADSCURRENTLY;
}

void frmPlay::seekBy(double seconds)
{
    ErrorTrap::ignore(QStringLiteral("SEEK"), [&] {
        m_player->setPosition(m_player->Position() + seconds);
        lblTimeCount->setText(QString::number(Vb::Val(lblTimeCount->text()) + seconds));
    });
}

void frmPlay::Form_KeyDown(int keyCode, int /*shift*/)
{
    if (keysHeldBack(keyCode)) return;
    switch (keyCode) {
    case 'P':
        m_player->Stop();
        break;
    case VirtualKey::Space:
        m_player->Play();
        break;
    case VirtualKey::F1 + 4: // F5
        Links::call(&NewsLink::HideInfoLinesOnly);
        break;
    case VirtualKey::F1 + 7: // F8: the entry on air ends now; a blank or live slot ends at once
        if (m_slots->endSlotEarly()) break;
        Links::call(&OperatorLink::hideLiveStatus);
        m_queue->Cadmer1_MediaEnded();
        break;
    case VirtualKey::F1 + 8: // F9
        seekBy(-SeekStep);
        break;
    case VirtualKey::F1 + 9: // F10
        seekBy(SeekStep);
        break;
    case VirtualKey::F1 + 11: // F12: skip three minutes of the resume position, once
        if (F12Used) break;
        Settings.run.PlayPosition += ResumeSkip;
        F12Used = true;
        break;
    case 'C':
        Links::call(&FeedsLink::TapiStart);
        break;
    case 'D':
        Links::call(&FeedsLink::OffTheLine);
        break;
    case 'X':
        // Stop unloads this window: it runs once the caller has returned.
        if (frmMovieData* operatorWindow = frmMovieData::loaded()) {
            QTimer::singleShot(0, operatorWindow, [operatorWindow = QPointer<frmMovieData>(operatorWindow)] {
                if (!operatorWindow || !operatorWindow->outputWindow()) return;
                operatorWindow->cmdStopSession_Click();
                // The operator's Stop, as the window's button: it stays a stop across a restart.
                OperatorStop::save();
            });
        }
        break;
    case 'L':
        if (Session.OutputWindowActive != -1) Forms::show("frmPositioning2007", "Positioning");
        break;
    default:
        break;
    }
}

void frmPlay::keyPressEvent(QKeyEvent* event)
{
    const int code = VirtualKey::fromQt(event->key());
    ErrorTrap::show(QStringLiteral("Error in the Output Keys FKD"), [&] { Form_KeyDown(code, 0); });
}
