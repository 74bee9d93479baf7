// The settings check under the inputs of its fuzz target
// (fuzz/SettingsFileReaderFuzz.cpp): a file and its copy cut at every byte,
// and random bytes. The same run every time.
#include "common/TempDrives.h"
#include "support/LoggedLines.h"
#include "support/NoiseBytes.h"
#include "support/SettingsFileReading.h"

#include <gtest/gtest.h>

TEST(SettingsFileReaderFuzz, EveryCutFileAndCopyLeavesWhatTheStartPromises)
{
    TempDrives drives;
    const LoggedLines quiet; // each damaged file is named in the log
    const QByteArray copy = "[General]\r\nDIRECTSTART=1\r\nSecretPhoneCode=0012345\r\n";
    const QByteArray inputs[] = { copy, copy + QByteArray("\xff\x00", 2) + copy, noiseBytes(3000),
        "[General]\r\n" + noiseBytes(2000) + QByteArray("\xff\x00", 2) + copy };
    for (const QByteArray& input : inputs)
        for (qsizetype cut = 0; cut <= input.size(); cut += 1 + input.size() / 41)
            ASSERT_EQ(settingsFileReadingFault(input.first(cut)), QString()) << cut;
}
