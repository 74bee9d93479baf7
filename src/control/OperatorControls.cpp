#include "OperatorControls.h"

#include "NewsLineText.h"
#include "SpotAdControl.h"
#include "ToldDuring.h"
#include "core/Settings.h"
#include "engine/Links.h"
#include "engine/NewsLink.h"
#include "engine/OnAirNotices.h"
#include "news/NewsTextFiles.h"
#include "platform/RuntimeError.h"
#include "playlist/SessionState.h"
#include "playlist/frmMovieData.h"

#include <QCheckBox>
#include <QPushButton>

namespace {

const QString NotOnAir = QStringLiteral("The channel is not on air");

// A session whose queue ran out keeps its output window, but nothing airs.
bool onAir() { return Session.OnAirFlag == 1 && !OnAirNotices::queueHasRunOut(); }

ControlProgram::Outcome offAir()
{
    if (Session.OnAirFlag == 1 && OnAirNotices::queueHasRunOut())
        return { ControlProgram::Outcome::Refused, OnAirNotices::ranOutReason(), QStringLiteral("queue-ran-out") };
    return { ControlProgram::Outcome::Refused, NotOnAir };
}

}

OperatorControls::OperatorControls(QObject* parent)
    : QObject(parent)
    , m_publisher(new SnapshotPublisher(this))
{
}

QStringList OperatorControls::actions() const
{
    return { "next", "pause", "resume", "stop", "start", "logo", "breaking", "news", "spot" };
}

ControlProgram::Outcome OperatorControls::click(QAbstractButton* button, const QString& unavailable)
{
    // A button the window hides or greys now is not there for the operator; one
    // on a page not shown is.
    if (!button || !button->isEnabled() || button->isHidden())
        return { Outcome::Refused, unavailable };
    return toldDuring([button] { button->click(); });
}

ControlProgram::Outcome OperatorControls::act(const QString& action, const QJsonObject& body)
{
    if (action == u"start") return start();
    frmMovieData* window = frmMovieData::loaded();
    // Without the operator window no session runs; one whose queue ran out can only be stopped.
    const bool stopsRunOut = action == u"stop" && Session.OnAirFlag == 1;
    if (!window || (!onAir() && !stopsRunOut)) return offAir();
    if (action == u"next") return click(window->cmdNextVideo, QStringLiteral("Next is not available now"));
    if (action == u"pause") {
        if (window->FilmPaused == 1) return { Outcome::Refused, QStringLiteral("The entry on air is paused already") };
        return click(window->cmdPause, QStringLiteral("Pause is not available now"));
    }
    if (action == u"resume") {
        if (window->FilmPaused == 0) return { Outcome::Refused, QStringLiteral("The entry on air is not paused") };
        return click(window->cmdPause, QStringLiteral("Resume is not available now"));
    }
    if (action == u"stop") return click(window->cmdStopSession, QStringLiteral("Stop is not available now"));
    if (action == u"logo") return logo(body);
    if (action == u"breaking") return breaking(*window, body);
    if (action == u"spot") return SpotAdControl::play(*window, body.value("file").toString());
    if (action == u"news") return NewsLineText::set(body.value("line").toInt(0), body.value("text").toString());
    return { Outcome::Malformed, QStringLiteral("no such action") };
}

// Start Play as the operator's button does it, the operator window loaded
// for it (not shown) when no one opened it: the saved queue from its resume
// point, or after a run-out what has been queued since.
ControlProgram::Outcome OperatorControls::start()
{
    if (onAir()) return { Outcome::Refused, QStringLiteral("The channel is on air already") };
    frmMovieData& window = frmMovieData::load();
    const Outcome started = click(window.cmdStartPlaylist, QStringLiteral("Start is not available now"));
    if (started.kind == Outcome::Done && OnAirNotices::queueHasRunOut())
        return { Outcome::Refused, QStringLiteral("Nothing has been queued since the ") + OnAirNotices::ranOutReason(),
            QStringLiteral("queue-ran-out") };
    return started;
}

ControlProgram::Outcome OperatorControls::logo(const QJsonObject& body)
{
    const QJsonValue on = body.value("on");
    const int number = body.value("logo").toInt(1);
    if (!on.isBool() || number < 1 || number > 4)
        return { Outcome::Malformed, QStringLiteral("logo takes {\"on\": true|false, \"logo\": 1-4}") };
    QCheckBox* box = frmMovieData::loaded()->chkLogo[size_t(number - 1)];
    if (!box || !box->isEnabled()) return { Outcome::Refused, QStringLiteral("The logo cannot be switched now") };
    return toldDuring([box, on] { box->setChecked(on.toBool()); });
}

// The text goes where the operator's breaking-news editor saves it, and the
// operator's Start/Stop button puts it on (again, for a new text while on) or ends it.
ControlProgram::Outcome OperatorControls::breaking(frmMovieData& window, const QJsonObject& body)
{
    const QJsonValue text = body.value("text");
    if (!text.isString())
        return { Outcome::Malformed, QStringLiteral("breaking takes {\"text\": \"...\"}, an empty text to end it") };
    auto* button = window.findChild<QPushButton*>(QStringLiteral("cmdStartStopBreakingNews"));
    const QString unavailable = QStringLiteral("Breaking news cannot be switched now");
    const bool on = Links::call(&NewsLink::BreakingNewsOnAir) == 1;
    if (text.toString().isEmpty()) {
        if (!on) return { Outcome::Refused, QStringLiteral("Breaking news is not on air") };
        return click(button, unavailable);
    }
    if (!button || !button->isEnabled()) return { Outcome::Refused, unavailable };
    try {
        NewsTextFiles::writeWhole(NewsTextFiles::breakingNewsPath(), text.toString());
    } catch (const RuntimeError& e) {
        return { Outcome::Refused, QStringLiteral("BreakingNews.txt could not be written: ") + e.text() };
    }
    if (on) {
        const Outcome stopped = click(button, unavailable);
        if (stopped.kind != Outcome::Done) return stopped;
    }
    const Outcome started = click(button, unavailable);
    if (started.kind == Outcome::Done && Links::call(&NewsLink::BreakingNewsOnAir) != 1)
        return { Outcome::Refused, QStringLiteral("Breaking news did not start") };
    return started;
}
