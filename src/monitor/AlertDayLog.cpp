/*
 * Turns the day file's bytes into a list of alerts in two stages. A line is first read on its own
 * into a Said, from JSON when the text after the time opens with a brace and from words otherwise;
 * parse then folds these into alerts in file order, since an end has to find the start that came
 * before it. The sort by start comes last, because the matching relies on the order of the lines.
 * kindWords and lengthWords stand apart from this and format values for display.
 */
#include "AlertDayLog.h"

#include "platform/Rfc3339.h"
#include "platform/VbValue.h"

#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <algorithm>

namespace {

// What one line says.
struct Said {
    QDateTime at;
    bool end = false;
    DayAlert alert;
    QDateTime since; // invalid where the line does not say
};

// The fields a line may carry as key=value among its words; each is taken
// out of the text, so that the entry and the file read as before.
QString takeField(QString& text, const QString& key)
{
    // The key has to follow a blank or the start of the text, so "id" is not found inside
    // "paid=3"; a quoted value may hold blanks but no quote.
    const QRegularExpression field(QStringLiteral("(?:^|\\s)%1=(\"[^\"]*\"|\\S+)").arg(key));
    const QRegularExpressionMatch match = field.match(text);
    if (!match.hasMatch()) return {};
    QString value = match.captured(1);
    if (value.startsWith(u'"')) value = value.mid(1, value.size() - 2);
    text.remove(match.capturedStart(), match.capturedLength());
    return value;
}

// Where the bracket of the file at the end of `onAir` opens (a file name may
// hold brackets of its own); -1 when it ends in none.
qsizetype fileBracket(const QString& onAir)
{
    if (!onAir.endsWith(u')')) return -1;
    int depth = 0;
    // From the right, the brackets of "News (clip (2).mp4)" count 1, 2, 1, 0 and give 5, where the
    // whole file name opens, not the "(2)" inside it.
    for (qsizetype i = onAir.size() - 1; i >= 0; --i) {
        if (onAir[i] == u')')
            ++depth;
        else if (onAir[i] == u'(' && --depth == 0)
            return i;
    }
    return -1;
}

// Fills `said` even when it returns false, so the caller has to drop it then; an object without a
// kind is refused.
bool readJson(const QString& rest, Said& said)
{
    const QJsonObject object = QJsonDocument::fromJson(rest.toUtf8()).object();
    if (object.isEmpty()) return false;
    said.alert.kind = object.value(u"alert").toString();
    said.end = object.value(u"state").toString() == u"end";
    said.alert.id = object.value(u"id").toString();
    said.alert.severity = object.value(u"severity").toString();
    said.alert.entry = object.value(u"entry").toString();
    said.alert.file = object.value(u"file").toString();
    said.alert.reason = object.value(u"reason").toString();
    said.since = fromRfc3339(object.value(u"since").toString());
    const QDateTime ended = fromRfc3339(object.value(u"ended").toString());
    if (ended.isValid()) said.at = ended;
    // A missing length becomes -1, which makes parse work it out from the two times when the end
    // finds its start.
    said.alert.seconds = object.value(u"seconds").toDouble(-1);
    return !said.alert.kind.isEmpty();
}

// "black starts on <entry> (<file>)", "black ends after 12.3 s on <entry> (<file>)".
bool readText(QString rest, Said& said)
{
    // The fields are taken out first: left in the text, they would end up in the entry or keep the
    // shape from matching.
    said.alert.id = takeField(rest, QStringLiteral("id"));
    said.alert.severity = takeField(rest, QStringLiteral("severity"));
    said.alert.reason = takeField(rest, QStringLiteral("reason"));
    said.since = fromRfc3339(takeField(rest, QStringLiteral("since")));
    const QDateTime ended = fromRfc3339(takeField(rest, QStringLiteral("ended")));
    const QString seconds = takeField(rest, QStringLiteral("seconds"));
    static const QRegularExpression shape(
        QStringLiteral("^\\s*(\\S+)\\s+(starts|ends)(?:\\s+after\\s+([0-9.]+)\\s*s)?(?:\\s+on\\s+(.*))?$"));
    const QRegularExpressionMatch match = shape.match(rest);
    if (!match.hasMatch()) return false;
    said.alert.kind = match.captured(1);
    said.end = match.captured(2) == u"ends";
    // A length told in the words goes before a seconds field.
    const QString after = match.captured(3).isEmpty() ? seconds : match.captured(3);
    if (!after.isEmpty()) said.alert.seconds = Vb::Val(after);
    if (ended.isValid()) said.at = ended;
    QString onAir = match.captured(4).trimmed();
    const qsizetype open = fileBracket(onAir);
    if (open >= 0) {
        // "News (a.mp4)" has 12 characters and its bracket opens at 5, so the 5 characters from 6
        // are the file and "News" is left as the entry.
        said.alert.file = onAir.mid(open + 1, onAir.size() - open - 2);
        onAir.truncate(open);
    }
    said.alert.entry = onAir.trimmed();
    return true;
}

bool readLine(const QString& line, Said& said)
{
    const qsizetype blank = line.indexOf(u' ');
    // An empty line, or one with no blank after its time, holds nothing to read.
    if (blank <= 0) return false;
    said.at = fromRfc3339(line.left(blank));
    if (!said.at.isValid()) return false;
    const QString rest = line.mid(blank + 1).trimmed();
    return rest.startsWith(u'{') ? readJson(rest, said) : readText(rest, said);
}

}

// Without an id the key finds its acknowledgement again only while kind and start parse to the
// same values as when it was stored.
QString DayAlert::key() const { return id.isEmpty() ? kind + u'@' + rfc3339(start) : id; }

QList<DayAlert> AlertDayLog::parse(const QByteArray& bytes)
{
    QList<DayAlert> alerts;
    const auto standingOf = [&](const DayAlert& said) {
        // Searched from the latest back, so an end closes the most recent standing alert that
        // fits; where either side lacks an id, the kind alone decides.
        return std::find_if(alerts.rbegin(), alerts.rend(), [&](const DayAlert& a) {
            return a.standing()
                && (said.id.isEmpty() || a.id.isEmpty() ? a.kind == said.kind : a.id == said.id);
        });
    };
    for (const QString& raw : Vb::fromCp1252(bytes).split(u'\n')) {
        Said said;
        if (!readLine(raw.trimmed(), said)) continue;
        DayAlert alert = said.alert;
        const auto open = standingOf(alert);
        if (!said.end) {
            // A start told again (a retry, a second run's copy) is the same alert.
            if (!alert.id.isEmpty() && open != alerts.rend() && open->id == alert.id) continue;
            alert.start = said.since.isValid() ? said.since : said.at;
            // A start has no length yet, whatever its line carried.
            alert.seconds = -1;
            alerts << alert;
            continue;
        }
        if (open == alerts.rend()) {
            // Its start was in the day before.
            const double seconds = std::max(0.0, alert.seconds);
            // An end at 00:00:10 after 12.3 s that names no start time puts the start at
            // 23:59:57.7 of the day before.
            alert.start = said.since.isValid() ? said.since : said.at.addMSecs(qint64(-seconds * 1000));
            alert.end = said.at;
            alerts << alert;
            continue;
        }
        open->end = said.at;
        // The line's own length goes before the difference of the two times, which serves when the
        // line gives none.
        open->seconds = alert.seconds >= 0 ? alert.seconds : double(open->start.msecsTo(said.at)) / 1000;
        if (!alert.reason.isEmpty()) open->reason = alert.reason;
        if (open->severity.isEmpty()) open->severity = alert.severity;
    }
    // A stable sort leaves alerts with the same start in the order of their lines.
    std::stable_sort(
        alerts.begin(), alerts.end(), [](const DayAlert& a, const DayAlert& b) { return a.start > b.start; });
    return alerts;
}

QString AlertDayLog::kindWords(const QString& kind)
{
    static const QHash<QString, QString> words {
        { QStringLiteral("black"), QStringLiteral("black picture") },
        { QStringLiteral("frozen"), QStringLiteral("frozen picture") },
        { QStringLiteral("silence"), QStringLiteral("silence") },
        { QStringLiteral("no-output"), QStringLiteral("no output") },
        { QStringLiteral("stall"), QStringLiteral("program held up") },
        { QStringLiteral("queue-end"), QStringLiteral("end of the queue") },
        { QStringLiteral("loudness"), QStringLiteral("loudness off target") },
        { QStringLiteral("test"), QStringLiteral("test alert") },
    };
    // A kind that is not in the table shows under its own name.
    return words.value(kind, kind);
}

QString AlertDayLog::lengthWords(double seconds)
{
    // Rounding comes before the choice of unit: 59.6 becomes 60 and reads "1 min 00 s", not "60
    // s". From an hour on the seconds are dropped, so 3725 reads "1 h 02 min".
    const qint64 whole = qint64(std::max(0.0, seconds) + 0.5);
    if (whole < 60) return QStringLiteral("%1 s").arg(whole);
    if (whole < 3600)
        return QStringLiteral("%1 min %2 s").arg(whole / 60).arg(whole % 60, 2, 10, QChar(u'0'));
    return QStringLiteral("%1 h %2 min").arg(whole / 3600).arg(whole / 60 % 60, 2, 10, QChar(u'0'));
}
