#include "platform/EventLoopChoice.h"

#include <QAbstractEventDispatcher>
#include <QString>
#include <gtest/gtest.h>

// The test programs make the program's choice before their application
// object, on the platform the program runs on in them.
TEST(EventLoopChoice, TheUiThreadWaitsOnQtsOwnDispatcher)
{
    const QString dispatcher = QAbstractEventDispatcher::instance()->metaObject()->className();
    EXPECT_FALSE(dispatcher.contains("Glib", Qt::CaseInsensitive)) << dispatcher.toStdString();
}
