/*
 * Puts the coming-up list on air over a preview and hands back to the queue afterwards.
 * PlayComingUp has one of two fills choose the lines, open the preview and set the movie's texts;
 * a fill reports failure through ComingUpNothingFound, and then the next entry plays at once.
 * Otherwise the preview and the movie start, and each timer tick puts the movie's window on its
 * overlay layer again. The movie's "end" command leads to FlashOver, which clears the layer and
 * starts the next entry.
 */
#include "ComingUpList.h"

#include "AnnouncedEntries.h"
#include "Links.h"
#include "NewsLink.h"
#include "OverlayLayerTable.h"
#include "OverlaysLink.h"
#include "PlayoutHost.h"
#include "PlayoutQueue.h"
#include "QueueFile.h"
#include "ScrollBandLink.h"
#include "core/AppGlobals.h"
#include "core/PlaylistFile.h"
#include "core/Settings.h"
#include "media/Cadmer.h"
#include "render/FlashMovie.h"
#include "platform/FolderEntry.h"
#include "platform/PlainFile.h"
#include "platform/RuntimeError.h"
#include "platform/SharedHelpers.h"
#include "platform/VbValue.h"
#include "platform/WinPath.h"
#include "playlist/TimeText.h"

#include <QDateTime>
#include <QFile>
#include <QPalette>
#include <QTimer>
#include <QWidget>

namespace {

int comingUpLayer() { return overlayLayerTable().layer(OverlayLayers::ComingUpList); }

// The palette colour alone would not show: Qt fills a plain child widget's background only with
// autoFillBackground on.
void paintBlack(QWidget* widget)
{
    widget->setAutoFillBackground(true);
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, Qt::black);
    widget->setPalette(palette);
}

// A name less its last four characters (the extension with its dot).
QString lessExtension(const QString& name)
{
    // The error raised for a shorter name is caught in the fill that asked, which then gives up
    // the whole list and not just this line.
    if (name.size() < 4) raiseError(Err::InvalidCall, QStringLiteral("Invalid procedure call or argument"));
    return name.left(name.size() - 4);
}

// The start time's "HH:MM"; a Time that is no date-time shows as it is.
QString hoursAndMinutes(const QString& time)
{
    try {
        return TimeText::parse(time).toString(QStringLiteral("HH:mm"));
    } catch (const RuntimeError&) {
        return time;
    }
}

// The daySlots of a day file as the coming-up list reads them.
struct DaySlot {
    QString time, movieList;
    qint16 movieSeconds = 0;
};

// Slot time (30 characters), movie list (180), ad list (180), movie seconds
// (16-bit) lead each 2384-byte record of a day file.
QList<DaySlot> readDaySlots(const QString& path)
{
    constexpr int SlotLength = 2384;
    QFile file(WinPath::toLocal(path));
    // A day without a file counts as a day without slots, so it leads to "nothing found" with no
    // error message.
    if (!file.exists()) return {};
    if (!PlainFile::open(file, QIODevice::ReadOnly))
        raiseError(Err::PathFileAccess, QStringLiteral("Path/File access error"));
    const QByteArray bytes = file.readAll();
    QList<DaySlot> daySlots;
    // A last record cut short is left out, which also keeps the fixed offsets below inside the
    // data.
    for (qint64 at = 0; at + SlotLength <= bytes.size(); at += SlotLength) {
        DaySlot slot;
        slot.time = Vb::fromCp1252(bytes.mid(at, 30)).trimmed();
        slot.movieList = Vb::fromCp1252(bytes.mid(at + 30, 180)).trimmed();
        // The seconds follow the three texts, at 30 + 180 + 180 = 390, low byte first: bytes 10 0E
        // (hex) give 0E10, or 3600 s. The quint8 casts keep a byte of 80 (hex) or more from
        // turning negative and spoiling the other half.
        slot.movieSeconds = qint16(quint8(bytes[at + 390]) | (quint8(bytes[at + 391]) << 8));
        daySlots << slot;
    }
    return daySlots;
}

}

ComingUpList::ComingUpList(Cadmer& player, PlayoutQueue& queue, PlayoutHost& host, QWidget& window,
    FlashMovie& movie, int& scrollState)
    : m_player(player)
    , m_queue(queue)
    , m_host(host)
    , ShockwaveFlash1(movie)
    , ScrollState(scrollState)
{
    // The movie becomes a child of picComingFull, so a grab of that widget includes it. The timer
    // belongs to picComingFull too and is deleted with it.
    picComingFull = new QWidget(&window);
    picComingFull->setObjectName(QStringLiteral("picComingFull"));
    picComingFull->hide();
    movie.setParent(picComingFull);
    movie.setWMode(QStringLiteral("Transparent"));
    pic1Pixel = new QWidget(&window);
    pic1Pixel->setObjectName(QStringLiteral("pic1Pixel"));
    pic1Pixel->resize(1, 1);
    pic1Pixel->hide();
    tmrFullCU = new QTimer(picComingFull);
    tmrFullCU->setInterval(100);
}

// Categories from 100 on index the queue's extra folders, so 102 is the one at index 2; 0 to 11
// are the fixed folders. A number outside both ranges raises an error, which the callers catch.
QString ComingUpList::folderOf(int category) const
{
    if (category >= 100) return m_queue.ExtraFolders.value(category - 100);
    if (category >= 0 && category <= 11) return Settings.run.CategoryFolders[category];
    raiseError(Err::SubscriptOutOfRange, QStringLiteral("Subscript out of range"));
}

void ComingUpList::PlayComingUp(const QString& date)
{
    // Comes before the fill, because FillComingUpFromQueue searches from record 1 and the
    // nothing-found path goes straight to PlayTopVideo.
    m_queue.DeleteTopVideo();
    // The fills set this to 1 but do not clear it, so a value left from an earlier entry would
    // suppress this list.
    ComingUpNothingFound = 0;
    if (Settings.playout.TimeBasedPlayout == 1)
        FillComingUpFromDaySchedule(date);
    else
        FillComingUpFromQueue();
    // Leaves before the player is stopped or an overlay is hidden, so there is nothing to undo.
    if (ComingUpNothingFound == 1) {
        m_queue.ComingUpShown = false; // no list went on air
        m_queue.PlayTopVideo();
        return;
    }
    m_player.Stop();
    // ScrollState is a reference to an int held outside this class, so the change from 1 to 2 is
    // seen there as well.
    if (ScrollState == 1) {
        ScrollState = 2;
        Links::call(&NewsLink::HideInfoLinesOnly);
        Links::call(&ScrollBandLink::HideScrollsOnly);
    }
    Links::call(&OverlaysLink::HideChannelLogozForAds);
    m_player.SetVideoRect(160, 160, 400, 260);
    m_player.Play();
    const int width = int(App.VideoFrameWidth), height = int(App.VideoFrameHeight);
    picComingFull->resize(width, height);
    ShockwaveFlash1.setGeometry(0, 0, width, height);
    ShockwaveFlash1.Play();
    // Gives the layer a first picture now, since the timer's first tick comes an interval later.
    m_player.SetPictureLayer(comingUpLayer(), picComingFull->grab().toImage(), 0, 0, -1, 255, 0, 0);
    paintBlack(picComingFull);
    tmrFullCU->start();
}

void ComingUpList::tmrFullCU_Timer() { m_player.SetWindowLayer(comingUpLayer(), picComingFull); }

// The comparison is exact and case-sensitive; other commands from the movie are ignored.
void ComingUpList::ShockwaveFlash1_FSCommand(const QString& command, const QString&)
{
    if (command == u"end") FlashOver();
}

void ComingUpList::FlashOver()
{
    ShockwaveFlash1.StopPlay();
    // Stopped before the layer is replaced: a later tick would put the list's window back on it.
    tmrFullCU->stop();
    // A single black pixel takes the place of the full-frame list on the layer.
    paintBlack(pic1Pixel);
    m_player.SetPictureLayer(comingUpLayer(), pic1Pixel->grab().toImage(), 0, 0, 0, 0, 0, 0);
    // The squeeze-back of the video may run again after the list.
    m_queue.ComingUpShown = false;
    m_player.Stop();
    m_queue.PlayTopVideo();
}

void ComingUpList::FillComingUpFromQueue()
{
    // A fill that fails puts nothing on air: the next entry plays instead.
    try {
        Settings.run.PlayPosition = 0;
        // Asks for five entries at most, the number of rows showLines fills.
        const QList<PlaylistEntry> announced = AnnouncedEntries::find(QueueFile::currentPath(), 1, 5);
        if (announced.isEmpty()) {
            ComingUpNothingFound = 1;
            return;
        }
        const PlaylistEntry& first = announced[0];
        // Its preview is the entry's own file, as playout finds it; a name that
        // leads out of its folder shows nothing.
        const std::optional<QString> path = FolderEntry::pathIn(folderOf(first.CAT), first.File);
        if (!path) raiseError(Err::BadFileName);
        // The preview starts a third of the way in: an entry of 1800 s starts at 600.
        m_player.Open(*path, first.Duration / 3.0, double(first.Duration), 0);
        QList<Line> lines;
        for (const PlaylistEntry& entry : announced)
            lines << Line { lessExtension(entry.File.trimmed()), hoursAndMinutes(entry.Time) };
        showLines(lines);
    } catch (const RuntimeError& e) {
        SharedHelpers::ShowMessage(QStringLiteral("Error when Updating Banner UPB") + Vb::Str(e.number()));
        ComingUpNothingFound = 1;
    }
}

void ComingUpList::FillComingUpFromDaySchedule(const QString& date)
{
    try {
        const QString today = m_queue.now().date().toString(QStringLiteral("dd-MM-yyyy"));
        // For today the slots after the present time count; for another day the search starts from
        // midnight.
        const QString reference = date == today ? m_queue.now().time().toString(QStringLiteral("HH:mm:ss"))
                                                : QStringLiteral("00:00:00");
        const QList<DaySlot> daySlots = readDaySlots(
            App.DataFolder + QStringLiteral("\\playlists\\MV-") + date + QStringLiteral(".ref"));
        QList<Line> lines;
        for (const DaySlot& slot : daySlots) {
            // The times are compared as text, which gives clock order only while both are
            // zero-padded "HH:mm:ss". The comparison is strict, so a slot starting at this very
            // second is left out, as is one with an empty time.
            if (slot.movieList.isEmpty() || !(slot.time > reference)) continue;
            lines << Line { lessExtension(slot.movieList), slot.time.left(5) };
            // True just once, for the first slot listed, so the preview belongs to the top row.
            if (lines.size() == 1) {
                // A third of the slot's length, in whole seconds: 50 s gives 16.67, rounded to 17.
                // It needs a variable of its own because GotoPointInRefTBAndPlay changes it.
                qint32 offset = qint32(Vb::roundHalfEven(slot.movieSeconds / 3.0));
                GotoPointInRefTBAndPlay(
                    App.DataFolder + QStringLiteral("\\playlists\\Movies\\") + slot.movieList, offset);
            }
            if (lines.size() == 5) break;
        }
        if (lines.isEmpty()) {
            ComingUpNothingFound = 1;
            return;
        }
        showLines(lines);
    } catch (const RuntimeError& e) {
        SharedHelpers::ShowMessage(QStringLiteral("Error when Updating Banner UBTB") + Vb::Str(e.number()));
        ComingUpNothingFound = 1;
    }
}

// Rows beyond the list get empty texts, since value() returns an empty Line there: with three
// lines, rows 4 and 5 are blanked and keep nothing from an earlier list. The texts are set before
// the movie is sent to frame 1 and played.
void ComingUpList::showLines(const QList<Line>& lines)
{
    for (int i = 0; i < 5; ++i) {
        ShockwaveFlash1.SetVariable(QStringLiteral("textfield%1").arg(i + 1), lines.value(i).name);
        m_host.yieldToEvents();
    }
    for (int i = 0; i < 5; ++i) {
        ShockwaveFlash1.SetVariable(QStringLiteral("txttime%1").arg(i + 1), lines.value(i).time);
        m_host.yieldToEvents();
    }
    ShockwaveFlash1.SetVariable(
        QStringLiteral("netname"), QStringLiteral("Only On ") + Settings.nowNext.ChannelName);
    ShockwaveFlash1.GotoFrame(1);
    ShockwaveFlash1.Play();
    m_host.yieldToEvents();
    m_host.yieldToEvents();
    ShockwaveFlash1.Play();
    m_host.yieldToEvents();
    m_host.yieldToEvents();
}

// Each step goes on when the one before it failed: whatever can be opened is.
void ComingUpList::GotoPointInRefTBAndPlay(const QString& list, qint32& offset)
{
    QList<PlaylistEntry> entries;
    try {
        if (WinPath::fileExists(list)) entries = PlaylistFile::read(list);
    } catch (const RuntimeError&) {
    }
    // Covers a missing, unreadable or empty list. The caller has its line already, so the
    // coming-up list is still shown, without a new preview.
    if (entries.isEmpty()) return;
    PlaylistEntry at = entries.last();
    // Takes whole entries off the offset until it falls inside one: 700 s into entries of 300 s
    // each leaves 400, then 100, so the third entry opens at 100.
    for (const PlaylistEntry& entry : entries) {
        at = entry;
        if (entry.Duration < offset)
            offset -= entry.Duration;
        else
            break;
    }
    QString folder;
    try {
        folder = folderOf(at.CAT);
    } catch (const RuntimeError&) {
        return;
    }
    const QString path = folder + u'\\' + at.File.trimmed();
    // Stays false when the check itself fails, so that case ends in the message below too.
    bool exists = false;
    try {
        exists = WinPath::fileExists(path);
    } catch (const RuntimeError&) {
    }
    if (exists) {
        try {
            // A file that exists but does not open is passed over without a message, and the list
            // goes on air all the same.
            m_player.Open(path, offset, 0, 0);
        } catch (const RuntimeError&) {
        }
        return;
    }
    SharedHelpers::ShowMessage(QStringLiteral("Path Problem with the content of file ") + at.File.trimmed()
        + u'\r' + QStringLiteral("Theres no such file in the folder ") + folder + u'\r' + u'\r'
        + QStringLiteral("Please check the videos in the file ") + list);
}
