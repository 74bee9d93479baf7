#include "OperatorControls.h"

#include "NewsLineText.h"
#include "SpotAdControl.h"
#include "ToldDuring.h"
#include "core/Settings.h"
#include "engine/Links.h"
#include "engine/NewsLink.h"
#include "engine/OnAirNotices.h"
#include "engine/PlayoutQueue.h"
#include "media/CadmerPlayer.h"
#include "playlist/OutputWindow.h"
#include "news/NewsTextFiles.h"
#include "platform/RuntimeError.h"
#include "playlist/PlaylistGrid.h"
#include "playlist/SessionState.h"
#include "playlist/frmMovieData.h"
#include "schedule/DayFile.h"
#include "schedule/SchedulePaths.h"

#include <QCheckBox>
#include <QJsonArray>
#include <QPushButton>

namespace {

const QString NotOnAir = QStringLiteral("The channel is not on air");

QJsonValue timeValue(const QDateTime& time)
{
    return time.isValid() ? QJsonValue(time.toString(Qt::ISODate)) : QJsonValue();
}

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
{
}

QDateTime OperatorControls::gridTime(const QString& text)
{
    return QDateTime::fromString(text.trimmed(), QStringLiteral("dd/MM/yyyy HH:mm:ss"));
}

void OperatorControls::entryStarted(const QString& file, const QDateTime& at)
{
    m_onAirFile = file;
    m_onAirSince = at;
}

void OperatorControls::sessionStopped()
{
    m_onAirFile.clear();
    m_onAirSince = {};
}

QJsonObject OperatorControls::entry(frmMovieData& window, int row, const QDateTime& start) const
{
    const QString file = window.cell(row, PlaylistGrid::File).trimmed();
    return {
        { "name", PlayoutQueue::titleOf(file) },
        { "file", file },
        { "category", window.cell(row, PlaylistGrid::CAT).toInt() },
        { "start", timeValue(start) },
        { "startShown", window.cell(row, PlaylistGrid::Time).trimmed() },
        { "duration", window.cell(row, PlaylistGrid::Duration).toDouble() },
    };
}

QJsonObject OperatorControls::status()
{
    QJsonObject status {
        { "onAir", onAir() },
        // Why a session that stands is off air.
        { "reason", Session.OnAirFlag == 1 && OnAirNotices::queueHasRunOut() ? QJsonValue(OnAirNotices::ranOutReason()) : QJsonValue() },
        { "mode", Settings.playout.TimeBasedPlayout == 1 ? "time-based" : "normal" },
    };
    frmMovieData* window = frmMovieData::loaded();
    const int entries = window ? window->Rows() - 1 : 0;
    status.insert("queueLength", entries);
    status.insert("paused", window && window->FilmPaused == 1);
    status.insert("breakingNews", onAir() && Links::call(&NewsLink::BreakingNewsOnAir) == 1);
    QJsonValue now, next, ends;
    if (window && entries > 0) {
        // Row 1 is the entry on air while a session runs.
        const bool airing = onAir() && window->cell(1, PlaylistGrid::File).trimmed() == m_onAirFile;
        QDateTime start = airing ? m_onAirSince : gridTime(window->cell(1, PlaylistGrid::Time));
        double total = 0;
        for (int row = 1; row <= entries; ++row)
            total += window->cell(row, PlaylistGrid::Duration).toDouble();
        if (onAir()) {
            QJsonObject current = entry(*window, 1, start);
            if (airing)
                current.insert("position", double(m_onAirSince.msecsTo(QDateTime::currentDateTime())) / 1000);
            now = current;
        }
        const int nextRow = onAir() ? 2 : 1;
        if (nextRow <= entries) {
            const double before = onAir() ? window->cell(1, PlaylistGrid::Duration).toDouble() : 0;
            next = entry(*window, nextRow, start.isValid() ? start.addMSecs(qint64(before * 1000)) : QDateTime());
        }
        if (start.isValid()) ends = timeValue(start.addMSecs(qint64(total * 1000)));
    }
    status.insert("onAirEntry", now.isUndefined() ? QJsonValue() : now);
    status.insert("next", next.isUndefined() ? QJsonValue() : next);
    status.insert("queueEnds", ends.isUndefined() ? QJsonValue() : ends);
    return status;
}

QJsonArray OperatorControls::queue()
{
    QJsonArray entries;
    frmMovieData* window = frmMovieData::loaded();
    if (!window) return entries;
    for (int row = 1; row < window->Rows(); ++row) {
        QJsonObject item = entry(*window, row, gridTime(window->cell(row, PlaylistGrid::Time)));
        item.insert("position", row);
        entries.append(item);
    }
    return entries;
}

QJsonArray OperatorControls::schedule()
{
    QJsonArray daySlots;
    QList<DayScheduleSlot> day;
    try {
        day = DayFile::read(SchedulePaths::dayFile(QDate::currentDate()));
    } catch (const RuntimeError&) {
        return daySlots; // an unreadable day file is no schedule
    }
    for (const DayScheduleSlot& slot : day) {
        if (slot.SlotTime.isEmpty() || (slot.MovieTrack.isEmpty() && slot.AdTrack.isEmpty() && slot.FillerTrack.isEmpty()))
            continue;
        daySlots.append(QJsonObject {
            { "time", slot.SlotTime },
            { "movieList", slot.MovieTrack },
            { "movieSeconds", slot.MovDur },
            { "adList", slot.AdTrack },
            { "adSeconds", slot.AdDurn },
            { "filler", slot.FillerTrack },
        });
    }
    return daySlots;
}

// Frames count as composed when the output's count moved since the last
// look, if that was lately; a first look (or one after a long while) has
// only the count to go by.
bool OperatorControls::healthy()
{
    frmMovieData* window = frmMovieData::loaded();
    OutputWindow* output = window ? window->outputWindow() : nullptr;
    const auto* player = output ? dynamic_cast<const CadmerPlayer*>(output->Cadmer1()) : nullptr;
    if (!onAir() || !player) return false;
    const quint64 composed = player->composedFrames();
    const bool recent = m_framesLookedAt.isValid() && m_framesLookedAt.elapsed() < FramesLookMs;
    const bool moving = recent ? composed != m_framesSeen : composed > 0;
    m_framesSeen = composed;
    m_framesLookedAt.start();
    return moving;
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
