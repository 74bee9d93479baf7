#include "PlayLogReply.h"

#include "platform/ErrorTrap.h"
#include "platform/FileWriteQueue.h"
#include "platform/Log.h"
#include "platform/PlainFile.h"
#include "platform/SafeFileName.h"
#include "platform/WinPath.h"

#include <algorithm>
#include <cstring>

namespace {

const QByteArray NoData = QByteArrayLiteral("No Data Found");
// A day's log is far below this; a larger file is not sent.
constexpr qint64 LogLimit = 16 * 1024 * 1024;

}

PlayLogReply::PlayLogReply(const QString& dataFolder, const QString& request)
{
    const QString name = request.mid(5);
    if (!SafeFileName::isBare(name)) return;
    const QString path = dataFolder + QStringLiteral("\\PLAYLOGS\\") + name + QStringLiteral(".txt");
    // Lines that wait for room on a full drive are read with the file.
    std::optional<qint64> waiting;
    ErrorTrap::ignore(QStringLiteral("PLOGA"), [&] {
        m_file.setFileName(WinPath::toLocal(path));
        waiting = FileWriteQueue::pendingSize(path);
    });
    if (waiting && *waiting > LogLimit) {
        qCWarning(logFeeds) << "play log too large to send:" << name;
        return;
    }
    if (waiting) {
        ErrorTrap::ignore(QStringLiteral("PLOGA"),
            [&] { m_waiting.setData(FileWriteQueue::pendingContent(path).value_or(QByteArray())); });
        if (m_waiting.open(QIODevice::ReadOnly)) m_source = &m_waiting;
    } else if (!m_file.fileName().isEmpty() && PlainFile::open(m_file, QIODevice::ReadOnly)) {
        // Opened without waiting, a plain file or nothing: a FIFO or a device there is no log.
        m_source = &m_file;
        if (m_file.size() > LogLimit) {
            qCWarning(logFeeds) << "play log too large to send:" << name;
            m_source = nullptr;
        }
    }
}

QByteArray PlayLogReply::next(qint64 bytes)
{
    QByteArray out;
    while (!m_done && out.isEmpty()) {
        // A log that grows meanwhile is sent up to the bound.
        const QByteArray piece = m_source && m_source->isOpen()
            ? m_source->read(std::min(bytes, LogLimit - m_source->pos()))
            : QByteArray();
        if (piece.isEmpty()) {
            // A held CR ended the last line: it goes with the line end.
            m_done = true;
            if (m_source) m_source->close();
            if (!m_sentAny) out = NoData;
            break;
        }
        frame(piece, &out);
    }
    m_sentAny = m_sentAny || !out.isEmpty();
    return out;
}

// Every line of the log, ended by LF or CR LF, becomes CR LF and the line. A
// CR at the end of a piece waits for the next one to know whether it ends a line.
void PlayLogReply::frame(const QByteArray& bytes, QByteArray* out)
{
    out->reserve(out->size() + bytes.size() + bytes.size() / 8 + 2);
    const char* at = bytes.constData();
    const char* const end = at + bytes.size();
    while (at < end) {
        if (m_heldCr && *at != '\n') *out += '\r';
        m_heldCr = false;
        if (m_atLineStart) *out += "\r\n";
        m_atLineStart = false;
        const auto* lineEnd = static_cast<const char*>(std::memchr(at, '\n', size_t(end - at)));
        const char* stop = lineEnd ? lineEnd : end;
        if (stop > at && stop[-1] == '\r') {
            --stop;
            m_heldCr = !lineEnd;
        }
        out->append(at, stop - at);
        if (!lineEnd) break;
        m_atLineStart = true;
        at = lineEnd + 1;
    }
}

QByteArray PlayLogReply::whole(const QString& dataFolder, const QString& request)
{
    PlayLogReply reply(dataFolder, request);
    QByteArray out;
    for (QByteArray piece = reply.next(1 << 20); !piece.isEmpty(); piece = reply.next(1 << 20))
        out += piece;
    return out;
}
