/*
 * Checks the small .set file that sits beside a Flash logo and holds its height and width. Its
 * path is the logo's path with .set added. flashLogoSize reads both values and replaces an
 * unusable one with the caller's fallback, while read and write handle them as plain text.
 */
#include "core/LogoSizeSidecar.h"

#include "SettingsFixture.h"

class LogoSizeSidecarTest : public SettingsFixture { };

TEST_F(LogoSizeSidecarTest, FlashLogoSizeTakesTheSidecarAndFallsBackPerValue)
{
    const QString logo = "C:\\Pellior3\\logos2\\logo.swf";
    EXPECT_EQ(LogoSizeSidecar::pathOf(logo), "C:\\Pellior3\\logos2\\logo.swf.set");
    // The fallbacks are passed height first, whereas QSize takes the width first: 90 and 160 give
    // QSize(160, 90).
    EXPECT_EQ(LogoSizeSidecar::flashLogoSize(logo, 90, 160), QSize(160, 90)) << "no sidecar";
    struct Case {
        QStringList lines;
        QSize size;
    };
    // Height and width are judged separately. 45.5 rounds to 46 and 200.5 to 200, half to even.
    // 12345678 is cut to 1234567, still too big, so the height falls back to 90 while the width of
    // 80 stands.
    const Case cases[] = {
        { { "Height=0", "Width=120" }, QSize(120, 90) },
        { { "height = 45.5 ", "WIDTH=200.5" }, QSize(200, 46) },
        { { "Height=12345678", "Width=80" }, QSize(80, 90) }, // seven characters read: beyond 16 bits
        { { "Height=-5", "Width=abc" }, QSize(160, 90) }, { { "Width=64" }, QSize(64, 90) },
        { { "Height=1D400", "Width=-1D400" }, QSize(160, 90) }, // beyond the Double range: no size
    };
    for (const Case& c : cases) {
        writeIni(data() + "/logos2/logo.swf.set", c.lines);
        EXPECT_EQ(LogoSizeSidecar::flashLogoSize(logo, 90, 160), c.size) << c.lines.join(";").toStdString();
    }
}

TEST_F(LogoSizeSidecarTest, WrittenSizesReadBackAsText)
{
    // write fails where the folder is missing, as the last check shows, so logos1 is created
    // first.
    QDir().mkpath(data() + "/logos1");
    const QString logo = "C:\\Pellior3\\logos1\\bar.swf";
    ASSERT_TRUE(LogoSizeSidecar::write(logo, "100", "150"));
    EXPECT_EQ(
        TempDrives::readFile(data() + "/logos1/bar.swf.set"), "[General]\r\nHeight=100\r\nWidth=150\r\n");
    QString height = "kept", width = "kept";
    ASSERT_TRUE(LogoSizeSidecar::read(logo, "Height", height));
    EXPECT_EQ(height, "100");
    writeIni(data() + "/logos1/bar.swf.set", { "Height=123456789", "Width=" });
    ASSERT_TRUE(LogoSizeSidecar::read(logo, "height", height));
    EXPECT_EQ(height, "1234567");
    // An empty value counts as not found: the result is false and the caller's text stays as it
    // was.
    EXPECT_FALSE(LogoSizeSidecar::read(logo, "Width", width));
    EXPECT_EQ(width, "kept");
    EXPECT_FALSE(LogoSizeSidecar::write("C:\\Pellior3\\nofolder\\x.swf", "1", "2"));
}
