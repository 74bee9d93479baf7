#include "ReplyDeadline.h"

#include <QNetworkReply>
#include <QTimer>

namespace ReplyDeadline {

void arm(QNetworkReply* reply, int milliseconds)
{
    QTimer::singleShot(milliseconds, reply, [reply] {
        if (reply->isFinished()) return;
        reply->setProperty("timedOut", true);
        reply->abort();
    });
}

bool timedOut(const QNetworkReply* reply) { return reply->property("timedOut").toBool(); }

}
