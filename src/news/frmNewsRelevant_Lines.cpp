// Page 1: the news-line switches, their Edit buttons and Refresh.
#include "InfoLineMessage.h"
#include "InfoLineSettings.h"
#include "InfoLineText.h"
#include "core/Forms.h"
#include "engine/Links.h"
#include "engine/NewsLink.h"
#include "engine/OperatorLink.h"
#include "engine/OverlayLayerTable.h"
#include "engine/frmPlay.h"
#include "frmEditRTFNews.h"
#include "frmNewsRelevant.h"
#include "media/Cadmer.h"
#include "platform/SharedHelpers.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QSignalBlocker>
#include <QThread>

namespace {

// Lets the output's timers run between two steps of a fade.
void pauseStep()
{
    // Running events here may also unload the output window, so fadeOut looks the window up again
    // after each pause instead of keeping its pointer.
    QCoreApplication::processEvents();
    QThread::msleep(5);
}

}

void frmNewsRelevant::chkInfoLine_Click(int index)
{
    const int line = index + 1;
    const QStringList files = InfoLineMessage::namesIn(
        InfoLineMessage::folderOf(line), QLatin1String(InfoLineMessage::EditorPattern));
    // While the window is still loading, setting a box must not start or fade anything on the
    // output.
    if (!m_loaded) return;
    QCheckBox* check = chkInfoLine[size_t(index)];
    if (check->isChecked() && files.isEmpty()) {
        SharedHelpers::ShowMessage(
            QStringLiteral("Cannot enable InfoLine - %1\r\nType in the message, Save and try again")
                .arg(line));
        check->setChecked(false); // runs this again as a switch-off
        return;
    }
    // With no output loaded the box just keeps its tick: no setting is written and nothing starts.
    if (!frmPlay::loaded()) return;
    infoLineFields(line).show = check->isChecked() ? 1 : 0;
    if (check->isChecked())
        InfoLineText::start(line);
    else
        fadeOut(line);
}

// The line's text layer, then its background, fade to nothing.
void frmNewsRelevant::fadeOut(int line)
{
    frmPlay* output = frmPlay::loaded();
    if (!output) return;
    const OverlayLayerTable& table = overlayLayerTable();
    const int text = table.layer(table.InfoLineText[size_t(line - 1)]);
    const int background = table.layer(table.InfoLineBackground[size_t(line - 1)]);
    // Runs 255, 245 down to 5, which is 26 steps of at least 5 ms each. It stops short of 0, so
    // the zero is set after both loops.
    for (int alpha = 255; alpha > 0; alpha -= 10) {
        output->Cadmer1().SetLayerAlpha(text, alpha);
        pauseStep();
        if (!(output = frmPlay::loaded())) return;
    }
    // The background starts from the line's own Trans, not from 255, so it does not jump brighter
    // first. A Trans of 128 goes 128, 118 down to 8.
    for (int alpha = infoLineFields(line).Trans; alpha >= 0; alpha -= 10) {
        output->Cadmer1().SetLayerAlpha(background, alpha);
        pauseStep();
        if (!(output = frmPlay::loaded())) return;
    }
    output->Cadmer1().SetLayerAlpha(text, 0);
    output->Cadmer1().SetLayerAlpha(background, 0);
}

void frmNewsRelevant::cmdEditLine_Click(int index)
{
    // Set before the editor is shown, so the line number is already right while that window loads.
    CurrRTF = quint8(index + 1);
    auto* editor = qobject_cast<frmEditRTFNews*>(Forms::show(QLatin1String(frmEditRTFNews::WindowName)));
    if (editor) editor->openForLine(index + 1);
}

void frmNewsRelevant::cmdLineTextOnAir_Click(int index)
{
    const InfoLineText::Result result = InfoLineText::set(index + 1, txtLineText[size_t(index)]->text());
    if (result.kind == InfoLineText::Result::Malformed)
        SharedHelpers::ShowMessage(QStringLiteral("Type one line of text for news line %1 first").arg(index + 1));
    // Malformed has had its message by now; other results short of Done end here without one, and
    // the switch stays as it was.
    if (result.kind != InfoLineText::Result::Done) return;
    // The box shows the line as switched on, without running its switch again.
    const QSignalBlocker quiet(chkInfoLine[size_t(index)]);
    chkInfoLine[size_t(index)]->setChecked(true);
}

void frmNewsRelevant::cmdRefreshLines_Click()
{
    if (frmPlay::loaded())
        Links::call(&NewsLink::RefreshInfoLines);
    else
        SharedHelpers::ShowMessage(QStringLiteral("You can Refresh only when the session is running...."));
}
