#include "ErrorReport.h"

#include "ErrorTrap.h"
#include "VbValue.h"

namespace ErrorReport {

QString text(const QString& tag, int number)
{
    return QStringLiteral("Unknown error ") + tag + Vb::Str(number);
}

void trap(const QString& tag, const std::function<void()>& work)
{
    ErrorTrap::show(QStringLiteral("Unknown error ") + tag, work);
}

}
