// The on-air transport of the operator window: each button presses the
// output window's key for it, so a button and its key behave the same; and
// the output tools (monitor, streaming login, live views, aspect).
#include "OutputWindow.h"
#include "SessionState.h"
#include "core/AppGlobals.h"
#include "core/Forms.h"
#include "core/Settings.h"
#include "frmMovieData.h"
#include "media/Cadmer.h"
#include "platform/ErrorTrap.h"
#include "platform/RuntimeError.h"
#include "platform/SharedHelpers.h"
#include "ui/VirtualKey.h"
#include "ui/frmMonitor.h"

#include <QMessageBox>
#include <QPushButton>

namespace {
constexpr int KeyNext = VirtualKey::F1 + 7; // F8
constexpr int KeyRewind = VirtualKey::F1 + 8; // F9
constexpr int KeyForward = VirtualKey::F1 + 9; // F10
}

void frmMovieData::connectTransport()
{
    const QString message = QStringLiteral("Error in the On-air Buttons ONAB");
    const std::initializer_list<std::pair<QPushButton*, void (frmMovieData::*)()>> buttons {
        { cmdPause, &frmMovieData::cmdPause_Click },
        { cmdNextVideo, &frmMovieData::cmdNextVideo_Click },
        { cmdRewind1, &frmMovieData::cmdRewind1_Click },
        { cmdForward, &frmMovieData::cmdForward_Click },
        { cmdConnectRemote, &frmMovieData::cmdConnectRemote_Click },
        { cmdMonitor, &frmMovieData::cmdMonitor_Click },
        { cmdStream, &frmMovieData::cmdStream_Click },
        { Command12, &frmMovieData::Command12_Click },
    };
    for (auto [button, handler] : buttons)
        ErrorTrap::connect(
            button, &QPushButton::clicked, this, message, [this, handler = handler] { (this->*handler)(); });
}

void frmMovieData::pressOutputKey(int keyCode)
{
    if (m_output) m_output->Form_KeyDown(keyCode);
}

// Pause is a stop of the output player and Resume its play; the caption
// turns whether or not the output lets the key through.
void frmMovieData::cmdPause_Click()
{
    if (FilmPaused == 0) {
        cmdPause->setText("Resume");
        pressOutputKey('P');
        FilmPaused = 1;
    } else {
        cmdPause->setText("Pause");
        pressOutputKey(VirtualKey::Space);
        FilmPaused = 0;
    }
}

void frmMovieData::cmdNextVideo_Click() { pressOutputKey(KeyNext); }

void frmMovieData::cmdRewind1_Click() { pressOutputKey(KeyRewind); }

void frmMovieData::cmdForward_Click() { pressOutputKey(KeyForward); }

void frmMovieData::cmdConnectRemote_Click()
{
    if (cmdConnectRemote->text() == u"Connect") {
        pressOutputKey('C');
        cmdConnectRemote->setText("Disconnect");
    } else {
        pressOutputKey('D');
        cmdConnectRemote->setText("Connect");
    }
}

void frmMovieData::cmdMonitor_Click() { frmMonitor::ShowMonitor(m_output ? m_output->Cadmer1() : nullptr); }

void frmMovieData::cmdStream_Click()
{
    if (Session.OnAirFlag == 1)
        Forms::show("frmTessalyLogin", "Streaming Login");
    else
        SharedHelpers::ShowMessage("Start the Channel and then try again");
}

void frmMovieData::Command12_Click() { Forms::show("frmMontages", "Live Views"); }

void frmMovieData::SetAspectRatio()
{
    try {
        FrameAspectRatio = App.VideoFrameWidth / App.VideoFrameHeight;
        if (!m_output) return;
        const auto& p = Settings.positions;
        m_output->Cadmer1()->SetVideoRect(p.MOVIELEFT, p.MOVIETOP, p.MOVIEWIDTH, p.MOVIEHEIGHT);
    } catch (const RuntimeError&) {
        auto* box = new QMessageBox(QMessageBox::NoIcon, App.EditionDisplayName,
            " Error when setting Aspect Ratio", QMessageBox::Ok, this);
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->open();
    }
}
