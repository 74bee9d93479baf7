#include "LoudnessDayLog.h"

#include "core/DataFiles.h"
#include "engine/PlayLog.h"
#include "platform/FileWriteQueue.h"
#include "platform/WinPath.h"

#include <QFileInfo>
#include <QSet>
#include <cmath>

namespace {

QString figure(const std::optional<double>& value)
{
    return value && std::isfinite(*value) ? QString::number(*value, 'f', 1) : QString();
}

// What aired: -inf (nothing over the gate, no peak at all) is silence.
QString airFigure(const std::optional<double>& value)
{
    return value && std::isinf(*value) && *value < 0 ? QStringLiteral("silence") : figure(value);
}

// A title as one CSV field: quoted, and never taken for a formula by a spreadsheet.
QString field(QString text)
{
    if (!text.isEmpty() && QStringLiteral("=+-@").contains(text.front())) text.prepend(u'\'');
    return u'"' + text.replace(u'"', QStringLiteral("\"\"")) + u'"';
}

}

namespace LoudnessDayLog {

QString fileOf(const QString& dataFolder, const QDate& day)
{
    return DataFiles::playLogs(dataFolder) + QStringLiteral("\\loudness-") + day.toString(QStringLiteral("yyyy-MM-dd"))
        + QStringLiteral(".csv");
}

QString header()
{
    return QStringLiteral("start,entry,clip_lufs,gain_db,air_lufs,air_true_peak_dbtp,at_target_from_s");
}

QString line(const Entry& entry)
{
    return entry.start.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) + u',' + field(entry.title) + u','
        + figure(entry.clipLoudness) + u',' + QString::number(entry.gain, 'f', 1) + u',' + airFigure(entry.airLoudness)
        + u',' + airFigure(entry.airTruePeak) + u',' + figure(entry.atTargetFrom);
}

void append(const QString& dataFolder, const Entry& entry)
{
    const QString file = fileOf(dataFolder, entry.start.date());
    QStringList lines;
    // The drive is asked once a file a run: a look into a folder whose write
    // a stalled drive holds would hold the thread (and the program's end) with it.
    static QSet<QString> headed;
    const QString key = WinPath::drivesRoot() + u'\n' + file;
    if (!headed.contains(key)) {
        // A write still waiting for the file is this run's: the header went with the first.
        if (!FileWriteQueue::pending(file) && !QFileInfo::exists(WinPath::toLocal(file))) lines << header();
        headed.insert(key);
    }
    lines << line(entry);
    PlayLog::appendLines(file, lines);
}

}
