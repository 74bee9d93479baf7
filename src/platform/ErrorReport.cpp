#include "ErrorReport.h"

#include "RuntimeError.h"
#include "SharedHelpers.h"
#include "VbValue.h"

namespace ErrorReport {

namespace {
// What an error from outside the program's own (a failed allocation, say) is shown as.
constexpr int InternalError = 51;
}

QString text(const QString& tag, int number)
{
    return QStringLiteral("Unknown error ") + tag + Vb::Str(number);
}

void trap(const QString& tag, const std::function<void()>& work)
{
    try {
        work();
    } catch (const RuntimeError& e) {
        SharedHelpers::ShowMessage(text(tag, e.number()));
    } catch (const std::exception&) {
        SharedHelpers::ShowMessage(text(tag, InternalError));
    }
}

}
