/*
 * Reads a request's head from the bytes received so far and sorts it into a State: whole, still
 * short, or refused for one reason. Each call to parse starts again at the first byte and keeps
 * nothing between calls, so a caller with more bytes passes the whole buffer again. The checks run
 * in order: the end of the head, the request line, the header lines, then the length of the body.
 * The accessors work on the method, target and headers that parse has stored.
 */
#include "RequestHead.h"

namespace {

constexpr QByteArrayView LineEnd = "\r\n";

bool isToken(char c)
{
    if (c >= 'a' && c <= 'z') return true;
    if (c >= 'A' && c <= 'Z') return true;
    if (c >= '0' && c <= '9') return true;
    return QByteArrayView("!#$%&'*+-.^_`|~").contains(c);
}

bool allToken(QByteArrayView text)
{
    if (text.isEmpty()) return false;
    for (char c : text)
        if (!isToken(c)) return false;
    return true;
}

// Visible characters only: no control bytes, blanks or bytes above ASCII.
bool isTarget(QByteArrayView text)
{
    // Only a target that begins with a slash passes; "*" and a full URL do not.
    if (text.isEmpty() || text.front() != '/') return false;
    for (char c : text)
        if (uchar(c) <= 0x20 || uchar(c) >= 0x7f) return false;
    return true;
}

bool isFieldValue(QByteArrayView text)
{
    // The casts matter: where char is signed, bytes from 0x80 up would be negative and fail as
    // control bytes. They are allowed here, as are tabs and an empty value.
    for (char c : text)
        if ((uchar(c) < 0x20 && c != '\t') || uchar(c) == 0x7f) return false;
    return true;
}

// Digits alone, so "+5", "-1" and "5, 5" are refused. Nine of them at most keep the value to
// 999999999, which cannot overflow a qsizetype.
bool parseLength(QByteArrayView text, qsizetype* length)
{
    if (text.isEmpty() || text.size() > 9) return false;
    qsizetype value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    *length = value;
    return true;
}

// Carries the state alone: whatever parse had read by then is dropped, and headBytes stays 0.
RequestHead refused(RequestHead::State state)
{
    RequestHead head;
    head.state = state;
    return head;
}

}

// Compares exactly, and parse stores names in lower case, so "Upgrade" would find nothing. An
// absent header and an empty one look the same.
QByteArray RequestHead::value(QByteArrayView name) const
{
    for (const auto& [key, text] : headers)
        if (key == name) return text;
    return {};
}

QByteArray RequestHead::path() const
{
    const qsizetype mark = target.indexOf('?');
    return mark < 0 ? target : target.left(mark);
}

QByteArray RequestHead::query() const
{
    const qsizetype mark = target.indexOf('?');
    return mark < 0 ? QByteArray() : target.mid(mark + 1);
}

bool RequestHead::wantsWebSocket() const { return value("upgrade").compare("websocket", Qt::CaseInsensitive) == 0; }

RequestHead RequestHead::parse(QByteArrayView bytes)
{
    // The blank line must end within the first MostHeadBytes. Once that many bytes are there
    // without it, more cannot help, so the answer turns from Incomplete to HeadTooLarge.
    const qsizetype end = bytes.first(std::min(bytes.size(), MostHeadBytes)).indexOf("\r\n\r\n");
    if (end < 0) return refused(bytes.size() >= MostHeadBytes ? State::HeadTooLarge : State::Incomplete);

    RequestHead head;
    head.headBytes = end + 4;
    const QByteArrayView text = bytes.first(end);
    qsizetype lineEnd = text.indexOf(LineEnd);
    const QByteArrayView requestLine = lineEnd < 0 ? text : text.first(lineEnd);

    // "METHOD SP target SP HTTP/1.x", single blanks.
    const qsizetype first = requestLine.indexOf(' ');
    const qsizetype last = requestLine.lastIndexOf(' ');
    // Catches no blank, a leading blank and a single one. Further blanks fall inside the target,
    // where isTarget refuses them: "GET /a b HTTP/1.1" has the target "/a b".
    if (first <= 0 || last <= first) return refused(State::Malformed);
    const QByteArrayView method = requestLine.first(first);
    const QByteArrayView target = requestLine.sliced(first + 1, last - first - 1);
    const QByteArrayView version = requestLine.sliced(last + 1);
    if (!allToken(method) || !isTarget(target) || (version != "HTTP/1.1" && version != "HTTP/1.0"))
        return refused(State::Malformed);
    head.method = method.toByteArray();
    head.target = target.toByteArray();

    qsizetype at = lineEnd < 0 ? text.size() : lineEnd + 2;
    while (at < text.size()) {
        // Counted from `at`, not from the start of the text. The last line has no line end, as
        // `text` stops before the blank line.
        lineEnd = text.sliced(at).indexOf(LineEnd);
        const QByteArrayView line = lineEnd < 0 ? text.sliced(at) : text.sliced(at, lineEnd);
        at = lineEnd < 0 ? text.size() : at + lineEnd + 2;
        if (head.headers.size() >= MostHeaders) return refused(State::HeadTooLarge);
        const qsizetype colon = line.indexOf(':');
        // No folded lines, no blank before the colon.
        if (colon <= 0 || !allToken(line.first(colon))) return refused(State::Malformed);
        const QByteArrayView value = line.sliced(colon + 1).trimmed();
        if (!isFieldValue(value)) return refused(State::Malformed);
        head.headers.append({ line.first(colon).toByteArray().toLower(), value.toByteArray() });
    }

    // The body's size is taken from Content-Length only, so a transfer coding is refused.
    if (!head.value("transfer-encoding").isEmpty()) return refused(State::LengthRequired);
    int lengths = 0;
    for (const auto& [key, value] : head.headers) {
        if (key != "content-length") continue;
        // Two lengths are two ways to read the request: neither is taken.
        if (++lengths > 1 || !parseLength(value, &head.bodyBytes)) return refused(State::Malformed);
    }
    if (head.bodyBytes > MostBodyBytes) return refused(State::BodyTooLarge);
    // Without a Content-Length the body is 0 bytes and the end of the head completes the request.
    // A head of 120 bytes with a length of 10 is Complete from 130 bytes on; before that it is
    // Incomplete, but with its fields filled.
    head.state = bytes.size() - head.headBytes >= head.bodyBytes ? State::Complete : State::Incomplete;
    return head;
}
