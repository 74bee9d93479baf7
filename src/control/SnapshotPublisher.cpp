/*
 * Keeps a copy of the operator's grid, the entry on air and the session's flags, and builds an
 * immutable snapshot of them for readers on other threads. Grid signals edit the copied rows and
 * their total, then changed() gathers a burst of edits into one publish(). A timer looks at what
 * has no signal: the frames, the flags and whether the window has a grid yet. The session calls
 * publish at once and send events through `tell`. Only the snapshot pointer, under its mutex, and
 * the two atomic stamps are shared between threads; the rest belongs to the UI thread.
 */
#include "SnapshotPublisher.h"

#include "ToldTime.h"
#include "core/Settings.h"
#include "engine/Links.h"
#include "engine/NewsLink.h"
#include "engine/OnAirNotices.h"
#include "media/CadmerPlayer.h"
#include "platform/ErrorTrap.h"
#include "playlist/OutputWindow.h"
#include "playlist/PlaylistGrid.h"
#include "playlist/PlaylistModel.h"
#include "playlist/SessionState.h"
#include "playlist/TimeText.h"
#include "playlist/frmMovieData.h"

#include <QCheckBox>
#include <QTimer>

SnapshotPublisher::SnapshotPublisher(QObject* parent)
    : QObject(parent)
    , m_beat(new QTimer(this))
    , m_snapshot(std::make_shared<ControlSnapshot>())
    , m_beatSteadyMs(ControlSnapshot::steadyNowMs())
{
    m_beat->setInterval(BeatMs);
    ErrorTrap::connect(m_beat, &QTimer::timeout, this, QStringLiteral("Error in the control API CAPS"),
        [this] { tmrBeat_Timer(); });
    m_beat->start();
    // The first look does not wait for the timer. `tell` cannot be set yet, so flags already up
    // are taken without an event.
    tmrBeat_Timer();
}

std::shared_ptr<const ControlSnapshot> SnapshotPublisher::snapshot() const
{
    // The lock covers only the copy of the pointer; the reader's share then keeps that snapshot
    // alive while newer ones replace it.
    std::lock_guard lock(m_mutex);
    return m_snapshot;
}

ControlProgram::Beat SnapshotPublisher::beat() const { return { m_beatSteadyMs.load(), m_framesMovedSteadyMs.load() }; }

SnapshotPublisher::Flags SnapshotPublisher::flagsNow() const
{
    Flags flags;
    // An entry that has started is on air, before the output has raised the flag.
    flags.ranOut = OnAirNotices::queueHasRunOut();
    // m_startingOnAir stands in until the output raises its flag. A queue that has run out
    // overrides both, though the session's flag may still be 1.
    flags.onAir = (Session.OnAirFlag == 1 || m_startingOnAir) && !flags.ranOut;
    flags.timeBased = Settings.playout.TimeBasedPlayout == 1;
    frmMovieData* window = frmMovieData::loaded();
    flags.paused = window && window->FilmPaused == 1;
    // Counts only on air, so going off air during breaking news also tells its end.
    flags.breakingNews = flags.onAir && Links::call(&NewsLink::BreakingNewsOnAir) == 1;
    if (window)
        for (size_t i = 0; i < flags.logos.size(); ++i)
            flags.logos[i] = window->chkLogo[i] && window->chkLogo[i]->isChecked();
    return flags;
}

void SnapshotPublisher::lookAtFrames()
{
    m_beatSteadyMs = ControlSnapshot::steadyNowMs();
    frmMovieData* window = frmMovieData::loaded();
    OutputWindow* output = window ? window->outputWindow() : nullptr;
    const auto* player = output ? dynamic_cast<const CadmerPlayer*>(output->Cadmer1()) : nullptr;
    const quint64 composed = player ? player->composedFrames() : 0;
    // Any other count is movement, a lower one too, as from a player that began again: 500 to 3
    // stamps the time. 500 to 500 does not, nor does a fall to 0, which is also what no player
    // gives.
    if (composed != m_composedFrames && composed > 0) m_framesMovedSteadyMs = m_beatSteadyMs.load();
    m_composedFrames = composed;
}

void SnapshotPublisher::tmrBeat_Timer()
{
    lookAtFrames();
    followOperatorGrid();
    if (refreshFlags()) publish();
}

void SnapshotPublisher::followOperatorGrid()
{
    frmMovieData* window = frmMovieData::loaded();
    // m_grid is a QPointer and turns null when its grid is destroyed, so the comparison never
    // meets a dangling pointer. Without a window the rows already held stand.
    if (window && window->FlexGModel != m_grid) follow(window->FlexGModel);
}

bool SnapshotPublisher::refreshFlags()
{
    if (Session.OnAirFlag == 1) m_startingOnAir = false;
    const Flags now = flagsNow();
    if (now == m_flags) return false;
    // m_flags is replaced before the events go out, so a listener that leads back here finds no
    // change and nothing is told twice.
    tellFlagChanges(std::exchange(m_flags, now), now);
    return true;
}

// Changes of onAir, ranOut and timeBased have no event here; they only make refreshFlags return
// true.
void SnapshotPublisher::tellFlagChanges(const Flags& before, const Flags& now)
{
    if (!tell) return;
    if (now.paused != before.paused) tell(now.paused ? QStringLiteral("pause") : QStringLiteral("resume"), {});
    if (now.breakingNews != before.breakingNews)
        tell(now.breakingNews ? QStringLiteral("breaking-news-start") : QStringLiteral("breaking-news-end"), {});
    for (size_t i = 0; i < now.logos.size(); ++i)
        if (now.logos[i] != before.logos[i])
            tell(QStringLiteral("logo"), { { "logo", int(i + 1) }, { "on", now.logos[i] } });
}

void SnapshotPublisher::follow(PlaylistModel* grid)
{
    // Otherwise the old grid's signals would go on editing rows that now mirror the new one. A
    // null `grid` detaches and leaves the list empty.
    if (m_grid) disconnect(m_grid, nullptr, this, nullptr);
    m_grid = grid;
    if (grid) {
        connect(grid, &QAbstractItemModel::modelReset, this, [this] { rebuild(); });
        connect(grid, &QAbstractItemModel::layoutChanged, this, [this] { rebuild(); });
        connect(grid, &QAbstractItemModel::dataChanged, this, &SnapshotPublisher::rowsChanged);
        connect(grid, &QAbstractItemModel::rowsInserted, this,
            [this](const QModelIndex&, int first, int last) { rowsInserted(first, last); });
        connect(grid, &QAbstractItemModel::rowsRemoved, this,
            [this](const QModelIndex&, int first, int last) { rowsRemoved(first, last); });
    }
    rebuild();
}

QueuedEntry SnapshotPublisher::rowEntry(int row) const
{
    QueuedEntry entry;
    // Trimmed as entryStarted trims its file, since the two are compared as text to find the row
    // on air.
    entry.file = m_grid->text(row, PlaylistGrid::File).trimmed();
    entry.name = QueuedEntry::nameOf(entry.file);
    entry.category = m_grid->text(row, PlaylistGrid::CAT).toInt();
    entry.seconds = m_grid->duration(row);
    return entry;
}

// The whole grid again: a load. The view's count, so that rows still on
// their way are not waited for: they come with a reset of their own.
void SnapshotPublisher::rebuild()
{
    m_rows.clear();
    m_rowsSeconds = 0;
    const int rows = m_grid ? m_grid->rowCount() : 0;
    m_rows.reserve(rows);
    for (int row = 0; row < rows; ++row) {
        m_rows.append(rowEntry(row));
        m_rowsSeconds += m_rows.last().seconds;
    }
    changed();
}

// Only the texts the API tells: a change of the Time column (a recalculation) is none.
void SnapshotPublisher::rowsChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight)
{
    const int firstColumn = topLeft.column(), lastColumn = bottomRight.column();
    const auto touches = [&](int column) { return column >= firstColumn && column <= lastColumn; };
    if (!touches(PlaylistGrid::File) && !touches(PlaylistGrid::Duration) && !touches(PlaylistGrid::CAT)) return;
    // The copy may hold fewer rows than the grid, so the range is cut to what is held.
    const int last = std::min<int>(bottomRight.row(), int(m_rows.size()) - 1);
    for (int row = std::max(0, topLeft.row()); row <= last; ++row) {
        QueuedEntry entry = rowEntry(row);
        // The total moves by the difference: a row going from 30 to 45 seconds adds 15.
        m_rowsSeconds += entry.seconds - m_rows[row].seconds;
        m_rows[row] = std::move(entry);
    }
    changed();
}

void SnapshotPublisher::rowsInserted(int first, int last)
{
    // With 5 rows held and 8 to 9 inserted, `first` becomes 5 and rows 5 to 9 are all read, which
    // keeps the copy without a gap.
    first = std::clamp<int>(first, 0, int(m_rows.size()));
    QList<QueuedEntry> rows;
    for (int row = first; row <= last; ++row) {
        rows.append(rowEntry(row));
        m_rowsSeconds += rows.last().seconds;
    }
    // Room is made in one step, so the rows behind shift once. A snapshot sharing the list keeps
    // its old rows, as QList detaches before the change.
    m_rows.insert(first, rows.size(), QueuedEntry {});
    std::move(rows.begin(), rows.end(), m_rows.begin() + first);
    changed();
}

void SnapshotPublisher::rowsRemoved(int first, int last)
{
    first = std::max(0, first);
    last = std::min<int>(last, int(m_rows.size()) - 1);
    if (last < first) return;
    // The seconds come off while the rows are still there to be read.
    for (int row = first; row <= last; ++row)
        m_rowsSeconds -= m_rows[row].seconds;
    m_rows.remove(first, last - first + 1);
    changed();
}

void SnapshotPublisher::changed()
{
    // The first change of a burst queues one publish for the next turn of the event loop, and the
    // others join it. A direct publish() in between clears m_pending, and the queued call then
    // does nothing.
    if (m_pending) return;
    m_pending = true;
    QTimer::singleShot(0, this, [this] {
        if (m_pending) publish();
    });
}

void SnapshotPublisher::publish()
{
    lookAtFrames();
    refreshFlags();
    followOperatorGrid();
    // Cleared only after followOperatorGrid, which may rebuild the rows and so call changed().
    // This snapshot already carries those rows, so the publish queued there is not needed.
    m_pending = false;
    auto next = std::make_shared<ControlSnapshot>();
    next->onAir = m_flags.onAir;
    if (m_flags.ranOut && Session.OnAirFlag == 1) next->offAirReason = OnAirNotices::ranOutReason();
    next->timeBased = m_flags.timeBased;
    next->paused = m_flags.paused;
    next->breakingNews = m_flags.breakingNews;
    next->queue = m_rows;
    next->queueSeconds = m_rowsSeconds;
    if (m_flags.onAir && m_airing) {
        // When the first row is the entry on air, that row is told, with any later edit of its
        // category or duration; otherwise the entry as it was when it started.
        next->airingIsFirstRow = !m_rows.isEmpty() && m_rows.first().file == m_airing->file;
        next->airing = next->airingIsFirstRow ? m_rows.first() : *m_airing;
        next->airingSinceEpochMs = m_airingSinceEpochMs;
        next->airingSinceSteadyMs = m_airingSinceSteadyMs;
    }
    {
        std::lock_guard lock(m_mutex);
        m_snapshot = std::move(next);
    }
    // Emitted after the lock is released: a slot that runs at once may call snapshot(), which
    // takes the same non-recursive mutex.
    emit published();
}

// The start comes from m_airingSinceEpochMs and not from `entry`, so that member must be set
// first.
QJsonObject SnapshotPublisher::entryFields(const QueuedEntry& entry) const
{
    return {
        { "name", entry.name },
        { "file", entry.file },
        { "category", entry.category },
        { "duration", double(entry.seconds) },
        { "start", ToldTime::of(m_airingSinceEpochMs) },
    };
}

void SnapshotPublisher::endAiring()
{
    // The fields are filled only between a told start and its end, so a second call, as when a
    // session is stopped after its queue ran out, tells nothing more.
    if (m_airingFields.isEmpty()) return;
    QJsonObject ended = std::exchange(m_airingFields, {});
    ended.insert("played", double(ControlSnapshot::steadyNowMs() - m_airingSinceSteadyMs) / 1000);
    if (tell) tell(QStringLiteral("entry-end"), ended);
}

void SnapshotPublisher::entryStarted(const QString& file, const QString& storedTime, bool spotAd, const QDateTime& at)
{
    // Must come first: the time played is worked out from m_airingSinceSteadyMs, which is
    // overwritten below.
    endAiring();
    m_startingOnAir = Session.OnAirFlag != 1;
    QueuedEntry entry;
    entry.file = file.trimmed();
    entry.name = QueuedEntry::nameOf(entry.file);
    // The grid's row of it: the first, or the second while the first is still to be dropped.
    for (int row = 0; row < std::min<int>(2, int(m_rows.size())); ++row)
        if (m_rows[row].file == entry.file) {
            entry = m_rows[row];
            break;
        }
    m_airing = entry;
    // `at` is a wall-clock time as the program holds them, no instant: the
    // real start is now less how long ago that was.
    const qint64 ago = std::max<qint64>(0, at.msecsTo(TimeText::now()));
    m_airingSinceEpochMs = QDateTime::currentMSecsSinceEpoch() - ago;
    m_airingSinceSteadyMs = ControlSnapshot::steadyNowMs() - ago;
    refreshFlags();
    // Published before the event, so that a listener reading the snapshot on entry-start finds
    // this entry in it.
    publish();
    m_airingFields = entryFields(entry);
    m_airingFields.insert("spotAd", spotAd);
    m_airingFields.insert("time", storedTime.trimmed());
    if (tell) tell(QStringLiteral("entry-start"), m_airingFields);
}

void SnapshotPublisher::sessionStarted()
{
    refreshFlags();
    publish();
    if (tell) tell(QStringLiteral("session-start"), {});
}

void SnapshotPublisher::queueRanOut()
{
    endAiring();
    // Dropped before the flags are read again, or an entry that had only just started would still
    // count as on air.
    m_startingOnAir = false;
    m_airing.reset();
    refreshFlags();
    publish();
}

// The same steps as queueRanOut, but with a session-stop event at the end, sent once the snapshot
// shows the stop.
void SnapshotPublisher::sessionStopped()
{
    endAiring();
    m_startingOnAir = false;
    m_airing.reset();
    refreshFlags();
    publish();
    if (tell) tell(QStringLiteral("session-stop"), {});
}
