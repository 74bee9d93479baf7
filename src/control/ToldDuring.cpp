#include "ToldDuring.h"

#include "platform/MessageSink.h"

ControlProgram::Outcome toldDuring(const std::function<void()>& step)
{
    const qsizetype before = MessageSink::shown().size();
    step();
    const QStringList& after = MessageSink::shown();
    const QStringList told = after.mid(after.size() >= before ? before : 0);
    if (told.isEmpty()) return {};
    return { ControlProgram::Outcome::Refused, told.join(u'\n') };
}
