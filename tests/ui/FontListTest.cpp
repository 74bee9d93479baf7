// Whether a chosen font is there: the font matching decides, so a face the
// machine serves through a metric-compatible alias counts.
#include "ui/FontList.h"
#include "ui/SharedFields.h"

#include <QFontDatabase>
#include <gtest/gtest.h>

TEST(FontList, AFontServedThroughItsMetricCompatibleAliasIsAvailable)
{
    // fonts-liberation2 serves the three Windows faces; the list names only Liberation.
    SharedHelpers::LoadFontList();
    ASSERT_TRUE(QFontDatabase::hasFamily("Liberation Sans")) << "fonts-liberation2 is not installed";
    EXPECT_FALSE(FontNames.contains("Arial", Qt::CaseInsensitive));
    const std::pair<const char*, bool> cases[] = {
        { "Arial", true },
        { "arial", true },
        { "Times New Roman", true },
        { "Courier New", true },
        { "Liberation Sans", true },
        { "Pellior No Such Face", false },
        { "", false },
    };
    for (const auto& [family, available] : cases)
        EXPECT_EQ(SharedHelpers::FontAvailable(family), available) << family;
    // Every family of the list is there.
    for (const QString& family : FontNames.mid(0, int(FontCount)))
        EXPECT_TRUE(SharedHelpers::FontAvailable(family)) << family.toStdString();
}
