// The resume point and the grid's list against the queue: the resume point
// belongs to the entry it was taken in, and a list the operator put in the
// grid is neither lost to the queue nor started at another entry's second.
#include "PlaylistGrid.h"
#include "PlaylistModel.h"
#include "SessionState.h"
#include "core/AppGlobals.h"
#include "core/DataFiles.h"
#include "core/PlaylistFile.h"
#include "core/Settings.h"
#include "frmMovieData.h"
#include "platform/FileWriteQueue.h"
#include "platform/RuntimeError.h"

using namespace PlaylistGrid;

void frmMovieData::forgetResumePoint()
{
    // Through the writer: no position still waiting to be written comes back.
    FileWriteQueue::remove(DataFiles::resumePoint(App.DataFolder));
    Settings.run.PlayPosition = 0;
}

void frmMovieData::firstEntryReplaced()
{
    // While an entry of the queue is on air the resume point is that entry's,
    // whatever the grid shows; a time-based grid is no queue at all.
    if (Settings.playout.TimeBasedPlayout == 1) return;
    if (Session.SessionRunning && !queueRanOut()) return;
    forgetResumePoint();
}

bool frmMovieData::queueRanOut() const
{
    try {
        PlaylistEntry first;
        return !PlaylistFile::readFirst(DataFiles::currentPlaylist(App.DataFolder), first);
    } catch (const RuntimeError&) {
        // A queue that cannot be read now has not run out: it is left to the engine.
        return false;
    }
}

bool frmMovieData::gridShowsQueue() const
{
    return FlexGModel->fileImageSize(DataFiles::currentPlaylist(App.DataFolder)).has_value();
}

void frmMovieData::queueTheGrid()
{
    if (Rows() < 2) return;
    forgetResumePoint();
    JustSave();
    markOnAir(OnAirText, true);
}
