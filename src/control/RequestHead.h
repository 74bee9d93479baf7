#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <utility>

// The head of an HTTP/1.1 request as it arrives, read before the HTTP server
// sees a byte of it, so that what is too long, too many or malformed is
// refused before it costs more than its bounds. The bytes are only looked at:
// the server reads them again once they pass.
struct RequestHead {
    static constexpr qsizetype MostHeadBytes = 8 * 1024;
    static constexpr int MostHeaders = 32;
    static constexpr qsizetype MostBodyBytes = 16 * 1024;

    enum class State {
        Incomplete, // more bytes may make it whole
        Complete, // the head and its whole body are there
        Malformed, // 400
        HeadTooLarge, // 431
        BodyTooLarge, // 413
        LengthRequired, // 411: a body without a Content-Length
    };

    State state = State::Incomplete;
    QByteArray method;
    QByteArray target;
    // Names in lower case, values trimmed, in their order.
    QList<std::pair<QByteArray, QByteArray>> headers;
    qsizetype headBytes = 0;
    qsizetype bodyBytes = 0;

    // The first value of `name` (lower case), empty when absent.
    QByteArray value(QByteArrayView name) const;
    // The path of the target, without its query.
    QByteArray path() const;
    // The target's query, without the "?".
    QByteArray query() const;
    bool wantsWebSocket() const;

    static RequestHead parse(QByteArrayView bytes);
};
