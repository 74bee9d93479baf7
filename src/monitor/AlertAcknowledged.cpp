/*
 * Keeps acknowledged alert keys as CP1252 lines and reads them back: add queues one line through
 * FileWriteQueue, read prefers the queue's pending content to the file on disk, and keysOf turns
 * such bytes into a set, so repeated keys and blank lines drop out.
 */
#include "AlertAcknowledged.h"

#include "platform/ErrorTrap.h"
#include "platform/FileWriteQueue.h"
#include "platform/PlainFile.h"
#include "platform/VbValue.h"
#include "platform/WinPath.h"

#include <QFile>

namespace {
// A day's alerts fit many times over; a larger file is read from its end.
constexpr qint64 ReadLimit = qint64(4) << 20;
}

QString AlertAcknowledged::fileOf(const QString& dataFolder, const QDate& date)
{
    return dataFolder + QStringLiteral("\\alerts-") + date.toString(Qt::ISODate) + QStringLiteral(".ack");
}

QSet<QString> AlertAcknowledged::keysOf(const QByteArray& bytes)
{
    QSet<QString> keys;
    for (const QString& line : Vb::fromCp1252(bytes).split(u'\n')) {
        const QString key = line.trimmed();
        if (!key.isEmpty()) keys.insert(key);
    }
    return keys;
}

void AlertAcknowledged::add(const QString& file, const QString& key)
{
    ErrorTrap::ignore(
        QStringLiteral("ALERTACK"), [&] { FileWriteQueue::append(file, Vb::toCp1252(key) + "\r\n"); });
}

QByteArray AlertAcknowledged::read(const QString& file)
{
    if (const std::optional<QByteArray> pending = FileWriteQueue::pendingContent(file))
        return pending->right(ReadLimit);
    QFile local(WinPath::toLocal(file));
    QString why;
    if (PlainFile::tryOpen(local, QIODevice::ReadOnly, why) != PlainFile::Outcome::Opened) return {};
    // Reading from the end may begin in the middle of a line, so the first key of an oversized
    // file can be a fragment.
    if (local.size() > ReadLimit) local.seek(local.size() - ReadLimit);
    return local.read(ReadLimit);
}
