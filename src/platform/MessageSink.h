#pragma once

#include <QStringList>
#include <functional>

// Where window-free code shows a message without waiting for it. The shared
// message dialog registers itself as the handler at start-up; until then, and
// in tests, messages are only kept.
namespace MessageSink {
using Handler = std::function<void(const QString& text)>;

void setHandler(Handler handler);
void show(const QString& text);

// Every text shown since the last clear, oldest first (kept with or without a handler).
const QStringList& shown();
void clear();
}
