#include "MessageSink.h"

#include <QStringList>

namespace {
MessageSink::Handler& handler()
{
    static MessageSink::Handler h;
    return h;
}

QStringList& history()
{
    static QStringList list;
    return list;
}
}

void MessageSink::setHandler(Handler h) { handler() = std::move(h); }

void MessageSink::show(const QString& text)
{
    history().append(text);
    if (handler()) handler()(text);
}

const QStringList& MessageSink::shown() { return history(); }

void MessageSink::clear() { history().clear(); }
