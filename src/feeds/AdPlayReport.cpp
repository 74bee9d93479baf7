/*
 * Queues a report for each item armed and sends it once its delay is over. arm() files the report
 * in a list kept in order of due time, schedule() sets a single-shot timer for the first one, and
 * the timer's handler sends all that are due and sets the timer again. The station number is
 * fetched at the first send and kept for the later ones.
 */
#include "AdPlayReport.h"

#include <optional>

#include "ServiceRequest.h"
#include "core/AppGlobals.h"
#include "core/Settings.h"
#include "core/SettingsFile.h"
#include "platform/ErrorTrap.h"
#include "platform/ProfileFile.h"
#include "platform/VbValue.h"

#include <QTime>
#include <QTimer>
#include <algorithm>

AdPlayReport::AdPlayReport(QObject* parent)
    : QObject(parent)
    , m_timer(new QTimer(this))
    , m_timeoutMs(ServiceRequest::DefaultTimeoutMs)
{
    m_started.start();
    m_clock = [this] { return m_started.elapsed(); };
    m_timer->setSingleShot(true);
    ErrorTrap::connect(m_timer, &QTimer::timeout, this, QStringLiteral("Unknown error PLINTOR"),
        [this] { tmrPlintor_Timer(); });
}

void AdPlayReport::arm(const QString& file, const QString& duration, const QString& kind)
{
    if (Settings.playout.DoNotLogPlintor != 0) return;
    const qint64 delayMs = kind == u"SCR" ? 0 : ItemDelayMs;
    const Pending report { m_clock() + delayMs, file.trimmed(), duration.trimmed(), kind };
    // upper_bound puts a report behind those due at the same moment, so equal ones go out in the
    // order they were armed. A filler armed at 500 is due at 3700, so a scroll ad armed at 1000,
    // due at once, goes in ahead of it.
    const auto at = std::upper_bound(m_pending.begin(), m_pending.end(), report.due,
        [](qint64 due, const Pending& p) { return due < p.due; });
    m_pending.insert(at, report);
    schedule();
}

void AdPlayReport::schedule()
{
    if (m_pending.isEmpty()) {
        m_timer->stop();
        return;
    }
    // A report already overdue gives 0 here, not a negative interval.
    m_timer->start(int(std::max<qint64>(0, m_pending.first().due - m_clock())));
}

void AdPlayReport::tmrPlintor_Timer()
{
    const qint64 now = m_clock();
    while (!m_pending.isEmpty() && m_pending.first().due <= now)
        send(m_pending.takeFirst());
    schedule();
}

namespace {

std::optional<QString>& stationReadAhead()
{
    static std::optional<QString> station;
    return station;
}

QString stationOfSettingsFile()
{
    QString station;
    ProfileFile::getString(
        SettingsFile::editionIni(), QStringLiteral("General"), QStringLiteral("StationId"), 200, &station);
    return station;
}

}

void AdPlayReport::readStationAhead() { stationReadAhead() = stationOfSettingsFile(); }

QString AdPlayReport::station()
{
    // The settings file is read at most once per object, and not at all when the number was read
    // ahead; a later readStationAhead() no longer changes this one.
    if (!m_stationRead) {
        m_stationRead = true;
        m_station = stationReadAhead() ? *stationReadAhead() : stationOfSettingsFile();
    }
    // A number whose value is 0, an empty one included, goes out as 9999.
    if (Vb::Val(m_station) == 0) m_station = QStringLiteral("9999");
    return m_station;
}

QUrl AdPlayReport::address(const QString& endpoint, const QString& station, const QString& file,
    const QString& duration, const QString& kind, const QTime& sentAt)
{
    return ServiceRequest::address(endpoint, QStringLiteral("/filladlogs.asp"),
        { { QStringLiteral("lockno"), station }, { QStringLiteral("adfile"), file },
            { QStringLiteral("vdur"), duration }, { QStringLiteral("vtype"), kind },
            { QStringLiteral("time"), sentAt.toString(QStringLiteral("HHmmss")) } });
}

void AdPlayReport::send(const Pending& report)
{
    const QUrl url = address(Settings.feeds.AdReportEndpoint, station(), report.file, report.duration,
        report.kind, QTime::currentTime());
    if (url.isEmpty()) return;
    ServiceRequest::get(
        url, this, [this](bool, const QString& reply) { txtadlog = reply; }, m_timeoutMs);
}
