#include "platform/Registry.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(Registry, ValuesPersistPerSectionWithoutRegardToCase)
{
    QTemporaryDir dir;
    const QString path = dir.path() + "/sub/registry.ini";
    qputenv("PELLIOR_REGISTRY", path.toLocal8Bit());
    EXPECT_EQ(Registry::filePath(), path);

    EXPECT_EQ(Registry::get("TarnColorPicker\\Slots", "Color0", "16777215"), "16777215");
    EXPECT_FALSE(QFile::exists(path));
    Registry::set("TarnColorPicker\\Slots", "Color0", "255");
    Registry::set("TarnColorPicker/Slots", "Color1", "line\nwith \\ back");
    Registry::set("Other", "Color0", "1");
    EXPECT_EQ(Registry::get("tarncolorpicker\\slots", "COLOR0"), "255");
    EXPECT_EQ(Registry::get("TarnColorPicker\\Slots", "Color1"), "line\nwith \\ back");
    Registry::set("TarnColorPicker\\Slots", "color0", "65280");
    EXPECT_EQ(Registry::get("TarnColorPicker\\Slots", "Color0"), "65280");
    EXPECT_EQ(Registry::get("Other", "Color0"), "1");

    Registry::remove("TarnColorPicker\\Slots", "Color0");
    EXPECT_FALSE(Registry::contains("TarnColorPicker\\Slots", "Color0"));
    EXPECT_TRUE(Registry::contains("TarnColorPicker\\Slots", "Color1"));
    Registry::remove("TarnColorPicker\\Slots");
    EXPECT_FALSE(Registry::contains("TarnColorPicker\\Slots", "Color1"));
    EXPECT_EQ(Registry::get("Other", "Color0"), "1");
    qunsetenv("PELLIOR_REGISTRY");
}
