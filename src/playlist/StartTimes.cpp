#include "StartTimes.h"

#include "TimeText.h"
#include "core/PlaylistEntry.h"
#include "platform/VbValue.h"

namespace StartTimes {

namespace {

qint64 rounded(const QString& text) { return qint64(Vb::roundHalfEven(Vb::Val(text))); }

int pairValue(const QString& box, int from)
{
    QString digits;
    for (QChar c : box.mid(from, 2)) {
        if (!c.isDigit()) break;
        digits.append(c);
    }
    return digits.toInt();
}

}

bool passesStartCheck(const QString& box)
{
    return box.size() >= 6 && pairValue(box, 0) <= 23 && pairValue(box, 2) <= 59 && pairValue(box, 4) <= 59;
}

bool isValidStart(const QString& box)
{
    for (QChar c : box.left(6))
        if (!c.isDigit()) return false;
    return passesStartCheck(box);
}

Result recalculate(const Input& in)
{
    Result r;
    const int n = in.rows.size();
    const qint64 unplayed = rounded(in.unplayedText);
    const QString& box = in.startBox;
    const QString firstTime = Vb::dateText(in.today) + u' ' + box.left(2) + u':' + box.mid(2, 2) + u':' + box.right(2);
    r.times.append(firstTime);
    r.fillerRows.append(false);
    r.progFrom = firstTime;

    const qint64 played
        = qint64(Vb::roundHalfEven(Vb::Val(in.rows[0].duration) - Vb::Val(in.unplayedText)));
    r.firstEntryPlayedSeconds = played;
    const qint64 before = in.playlistOnAir ? 0 : played;
    qint64 offset = unplayed + before;

    const QDateTime base = TimeText::at(in.today, QTime(pairValue(box, 0), pairValue(box, 2), pairValue(box, 4)));
    for (int i = 1; i < n; ++i) {
        r.times.append(TimeText::general(base.addSecs(offset)));
        r.fillerRows.append(CategoryCode::isFiller(in.rows[i].file));
        offset += rounded(in.rows[i].duration);
    }
    r.listRunningSeconds = offset - before;
    r.progTo = TimeText::general(TimeText::parse(r.times.last()).addSecs(rounded(in.rows.last().duration)));
    return r;
}

}
