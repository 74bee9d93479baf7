#include "core/Forms.h"

#include <QPointer>
#include <gtest/gtest.h>

TEST(FormsTest, WindowsAreSingleInstancesLoadedOnlyWhenAsked)
{
    EXPECT_EQ(Forms::find("frmWeather"), nullptr);

    // Without a factory a placeholder stands in, under the window's name.
    QWidget* stand = Forms::show("frmWeather", "Weather");
    ASSERT_NE(stand, nullptr);
    EXPECT_EQ(stand->objectName(), "frmWeather");
    EXPECT_EQ(stand->windowTitle(), "Weather");
    EXPECT_TRUE(stand->isVisible());
    EXPECT_EQ(Forms::show("frmWeather"), stand);
    Forms::unload("frmWeather");

    int loads = 0;
    Forms::registerWindow("frmWeather", [&] {
        ++loads;
        auto* window = new QWidget;
        window->setObjectName("own");
        return window;
    });
    EXPECT_EQ(Forms::find("frmWeather"), nullptr);
    QPointer<QWidget> window = Forms::load("frmWeather");
    EXPECT_EQ(window->objectName(), "own");
    EXPECT_EQ(Forms::load("frmWeather"), window.data());
    EXPECT_EQ(loads, 1);

    // A window closed by its own hand is gone from the registry too.
    delete window.data();
    EXPECT_EQ(Forms::find("frmWeather"), nullptr);

    window = Forms::load("frmWeather");
    Forms::unloadAll();
    EXPECT_TRUE(window.isNull());
    EXPECT_EQ(Forms::find("frmWeather"), nullptr);
    Forms::registerWindow("frmWeather", {});
    EXPECT_FALSE(Forms::isRegistered("frmWeather"));
}
