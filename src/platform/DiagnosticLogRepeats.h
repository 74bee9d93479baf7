#pragma once

#include <QByteArray>
#include <QDateTime>

// A message that repeats the one before is counted, not written: a flood of
// one event (a client connecting thousands of times) takes a line or two,
// not the log. The count is written with the next other message, and at
// least once a minute while the repeats go on.
class DiagnosticLogRepeats {
public:
    static constexpr qint64 CountEveryMs = 60000;

    // What to write for `text` at `now`: nothing while it repeats.
    QByteArray take(const QByteArray& text, const QDateTime& now)
    {
        if (text == m_last && m_since.isValid() && m_since.msecsTo(now) < CountEveryMs) {
            ++m_count;
            return {};
        }
        QByteArray out = counted(now);
        m_last = text;
        m_since = now;
        return out + stamped(now, text);
    }
    // The count of repeats not yet written.
    QByteArray counted(const QDateTime& now)
    {
        if (m_count == 0) return {};
        const QByteArray line = stamped(
            now, "(the message before came " + QByteArray::number(m_count) + " more times) " + m_last);
        m_count = 0;
        return line;
    }

    // One line of the log: `text` after the time it came at.
    static QByteArray stamped(const QDateTime& at, const QByteArray& text)
    {
        return at.toString(Qt::ISODateWithMs).toUtf8() + ' ' + text + '\n';
    }

private:
    QByteArray m_last;
    QDateTime m_since;
    qint64 m_count = 0;
};
