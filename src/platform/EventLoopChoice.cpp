#include "EventLoopChoice.h"

#include <QtGlobal>

void EventLoopChoice::useQtDispatcher()
{
    if (!qEnvironmentVariableIsSet("QT_NO_GLIB")) qputenv("QT_NO_GLIB", "1");
}
