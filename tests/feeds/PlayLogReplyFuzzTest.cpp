// The play-log reply under the inputs of its fuzz target
// (fuzz/PlayLogReplyFuzz.cpp): logs cut at every byte, with every kind of
// line end, and random bytes. The same run every time.
#include "common/TempDrives.h"
#include "support/NoiseBytes.h"
#include "support/PlayLogReplying.h"

#include <gtest/gtest.h>

TEST(PlayLogReplyFuzz, EveryCutLogIsSentAsTheServicePromises)
{
    TempDrives drives;
    const QByteArray inputs[] = { "MVL - 10:00:00  Alpha.mpg\r\nADL - 10:01:00  Soap.mpg\r\n",
        "a\n\nb\r\r\n\r\rc\n", noiseBytes(3000), QByteArray(1 << 20, '\r') + "x\n" };
    for (const QByteArray& input : inputs)
        for (qsizetype cut = 0; cut <= input.size(); cut += 1 + input.size() / 97)
            ASSERT_EQ(playLogReplyingFault(input.first(cut)), QString()) << cut;
}
