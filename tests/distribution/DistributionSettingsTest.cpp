#include "core/Settings.h"
#include "core/SettingsCatalogue.h"
#include "platform/RuntimeError.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

DistributionSettings loaded(const QByteArray& ini)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("pelr.ini");
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write("[General]\r\n" + ini);
    file.close();
    Settings.distribution = DistributionSettings {};
    KeyReader reader;
    readRows(SettingsCatalogue::distributionEditionKeys(), path, reader, [](const RuntimeError&) {});
    const DistributionSettings read = Settings.distribution;
    Settings.distribution = DistributionSettings {};
    return read;
}

}

// The distribution's keys have their defaults when the settings file names
// none, and keep what it names (a stored 0 switching the stream alert off).
TEST(DistributionSettings, DefaultsWhereTheFileIsSilent)
{
    const DistributionSettings none = loaded({});
    EXPECT_EQ(none.HlsOutput, 0);
    EXPECT_EQ(none.HlsFolder, "");
    EXPECT_EQ(none.HlsSegmentSeconds, 4);
    EXPECT_EQ(none.HlsListSize, 10);
    EXPECT_EQ(none.HlsRenditions, "1080p:5000,540p:1500");
    EXPECT_EQ(none.HlsUpload, "");
    EXPECT_EQ(none.CaptionsBurnIn, 0);
    EXPECT_EQ(none.PushTargets, "");
    EXPECT_EQ(none.AlertStreamSeconds, 10);

    const DistributionSettings set = loaded("HlsOutput=1\r\nHlsFolder=D:\\web\\hls\r\nHlsSegmentSeconds=6\r\n"
                                            "HlsListSize=0\r\nHlsRenditions=720p:3000\r\nCaptionsBurnIn=1\r\n"
                                            "PushTargets=srt://a:9000,udp://b:1234\r\nAlertStreamSeconds=0\r\n");
    EXPECT_EQ(set.HlsOutput, 1);
    EXPECT_EQ(set.HlsFolder, "D:\\web\\hls");
    EXPECT_EQ(set.HlsSegmentSeconds, 6);
    EXPECT_EQ(set.HlsListSize, 10);
    EXPECT_EQ(set.HlsRenditions, "720p:3000");
    EXPECT_EQ(set.CaptionsBurnIn, 1);
    EXPECT_EQ(set.PushTargets, "srt://a:9000,udp://b:1234");
    EXPECT_EQ(set.AlertStreamSeconds, 0);
}
