#include "ProgramEnd.h"

#include <QCoreApplication>

namespace {
ProgramEnd::Handler& handler()
{
    static ProgramEnd::Handler h;
    return h;
}
}

void ProgramEnd::setHandler(Handler h) { handler() = std::move(h); }

void ProgramEnd::end(const QString& message)
{
    if (handler())
        handler()(message);
    else
        QCoreApplication::exit(0);
}
