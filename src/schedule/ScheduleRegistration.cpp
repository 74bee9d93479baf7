#include "ScheduleRegistration.h"

#include "CompressButton.h"
#include "DaySchedulePanel.h"
#include "LiveAdListEditor.h"
#include "ScheduleOnAir.h"
#include "core/Forms.h"
#include "engine/Links.h"
#include "frmAdWizard.h"
#include "frmNSetFillerCat.h"
#include "frmTBPLOpen.h"
#include "frmTBPLSave.h"
#include "frmTBPLSelect.h"
#include "frmVerticalAdSch.h"
#include "frmVideoPoint.h"
#include "platform/SharedHelpers.h"
#include "playlist/OperatorPanels.h"
#include "playlist/OutputWindow.h"

namespace {

template <class Window> void registerWindow(const char* name)
{
    Forms::registerWindow(QString::fromLatin1(name), [] { return new Window; });
}

// Runs `reply` on the day-schedule panel when the operator window has one.
template <class Reply> auto onPanel(Reply reply)
{
    return [reply](auto& argument) {
        if (DaySchedulePanel* panel = DaySchedulePanel::find()) reply(*panel, argument);
    };
}

}

void registerScheduleAtStartUp()
{
    registerWindow<frmTBPLSelect>("frmTBPLSelect");
    registerWindow<frmTBPLSave>("frmTBPLSave");
    registerWindow<frmTBPLOpen>("frmTBPLOpen");
    registerWindow<frmVideoPoint>("frmVideoPoint");
    registerWindow<frmNSetFillerCat>("frmNSetFillerCat");
    registerWindow<frmAdWizard>("frmAdWizard");
    registerWindow<frmVerticalAdSch>("frmVerticalAdSch");

    Links::install<ScheduleLink>(std::make_unique<ScheduleOnAir>());
    OutputWindows::setTimeBasedStart([] { Links::call(&ScheduleLink::TBPLout); });

    OperatorPanels::add([](frmMovieData& window) {
        DaySchedulePanel::attach(window);
        LiveAdListEditor::attach(window);
        CompressButton::attach(window);
    });

    ReplyRoutes::setYesNo("6", onPanel([](DaySchedulePanel& p, qint32& answer) { p.GA6(answer); }));
    ReplyRoutes::setYesNo("7", onPanel([](DaySchedulePanel& p, qint32&) { p.GA7(); }));
    ReplyRoutes::setYesNo("10", onPanel([](DaySchedulePanel& p, qint32&) { p.GA10(); }));
    ReplyRoutes::setYesNo("12", [](qint32&) { frmTBPLSelect::GA12(); });
    ReplyRoutes::setYesNo("18", [](qint32&) { frmTBPLSave::GA18(); });
    ReplyRoutes::setInput("ES", onPanel([](DaySchedulePanel& p, QString& text) { p.GoaheadES(text); }));
    ReplyRoutes::setInput("CD", onPanel([](DaySchedulePanel& p, QString& text) { p.GoaheadCD(text); }));
}
