#include "PollLines.h"

namespace PollLines {

namespace {
QString vote(const QString& kind, const QString& letter, const QString& serviceId, const QString& shortCode)
{
    return QStringLiteral("For ") + kind + QStringLiteral(" type \rCORVANE ") + serviceId + u' ' + letter
        + QStringLiteral("\rand Send it to ") + shortCode;
}
}

QStringList lines(const QString& question, const QString& serviceId, const QString& shortCode)
{
    const QString no = vote(QStringLiteral("No"), QStringLiteral("N"), serviceId, shortCode);
    return { question, vote(QStringLiteral("Yes"), QStringLiteral("Y"), serviceId, shortCode), no, no, no };
}

}
