/*
 * Passes the output window's requests on to the report, the telephone remote and the score panel.
 * The report is made on first use and kept; the remote and the panel are looked up on each call,
 * and a call that finds none does nothing.
 */
#include "OutputFeeds.h"

#include "AdPlayReport.h"
#include "TelephoneRemote.h"
#include "core/Forms.h"
#include "engine/frmPlay.h"
#include "frmDirectCricketScores.h"
#include "prefs/OutputOnAir.h"

#include <QCoreApplication>
#include <QKeyEvent>

namespace {

// An operator key as the output window's key handler receives it.
void sendOperatorKey(frmPlay* output, int keyCode)
{
    // Codes 112 to 123 are the function keys: 115 becomes Key_F1 + 3, which is F4. Other codes
    // pass unchanged.
    const int key = keyCode >= 112 && keyCode <= 123 ? Qt::Key_F1 + (keyCode - 112) : keyCode;
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QCoreApplication::sendEvent(output, &press);
}

}

// The application is the report's parent and may delete it first; the QPointer is then null and
// this delete does nothing.
OutputFeeds::~OutputFeeds() { delete m_report.data(); }

AdPlayReport& OutputFeeds::report()
{
    if (!m_report) m_report = new AdPlayReport(QCoreApplication::instance());
    return *m_report;
}

TelephoneRemote* OutputFeeds::remote(bool create)
{
    frmPlay* output = OutputOnAir::window();
    if (!output) return nullptr;
    if (auto* existing = output->findChild<TelephoneRemote*>()) return existing;
    if (!create) return nullptr;
    // As a child of the output window the remote is found again by findChild, and it goes when the
    // window does.
    return new TelephoneRemote(
        output->PICtapi, [output](int key) { sendOperatorKey(output, key); }, output);
}

void OutputFeeds::TapiStart()
{
    if (TelephoneRemote* r = remote(true)) r->TapiStart();
}

void OutputFeeds::OffTheLine()
{
    if (TelephoneRemote* r = remote(false)) r->OffTheLine();
}

void OutputFeeds::reportAsRun(const QString& file, const QString& kind, const QString& duration)
{
    // arm() takes the duration before the kind, the reverse of this method's order; all are
    // strings, so a swap would still compile.
    report().arm(file, duration, kind);
}

void OutputFeeds::tmrDCricket_Timer()
{
    auto* panel
        = Forms::find<frmDirectCricketScores>(QString::fromLatin1(frmDirectCricketScores::WindowName));
    if (panel) panel->tmrDCricket_Timer();
}

// A bar its panel hid with "Hide / Show" stays hidden when every overlay comes back.
int OutputFeeds::DirectScoresOnAir() { return frmDirectCricketScores::barWanted() ? 1 : 0; }
