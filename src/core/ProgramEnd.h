#pragma once

#include <QString>
#include <functional>

// Ends the program from inside a running window, after an optional message
// that the operator closes first. The program's entry installs the real end;
// tests install one that only records.
namespace ProgramEnd {

using Handler = std::function<void(const QString& message)>;

void setHandler(Handler handler);
// Ends the program; the caller returns right after.
void end(const QString& message = {});

}
