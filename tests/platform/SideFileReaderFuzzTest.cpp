// The side-file reader under mutated side files, as the fuzz target drives
// it (fuzz/SideFileReaderFuzz.cpp): whatever a power cut or a hand left in
// the state folder, the reader gives back only whole text lines and content
// for files of mapped drives. A fixed run of mutations, the same every time.
#include "TempStateHome.h"
#include "common/TempDrives.h"
#include "support/LoggedLines.h"
#include "support/SideFileReading.h"

#include <QDir>
#include <gtest/gtest.h>
#include <random>

namespace {

QByteArray mutated(QByteArray bytes, std::mt19937& random)
{
    static const char special[] = { '\n', '\r', '\0', '\t', '\x7f', '\xff', ' ', '\\', '/', '.' };
    const int steps = 1 + int(random() % 4);
    for (int step = 0; step < steps; ++step) {
        const qsizetype at = bytes.isEmpty() ? 0 : qsizetype(random() % bytes.size());
        switch (random() % 5) {
        case 0: bytes.truncate(at); break; // a power cut
        case 1: if (!bytes.isEmpty()) bytes[at] = char(random()); break;
        case 2: bytes.insert(at, special[random() % sizeof special]); break;
        case 3: bytes.insert(at, bytes.mid(at, qsizetype(random() % 40))); break;
        case 4: bytes.remove(at, qsizetype(random() % 8)); break;
        }
    }
    return bytes;
}

}

TEST(SideFileReaderFuzz, MutatedSideFilesGiveBackOnlyWhatTheReaderPromises)
{
    TempStateHome state;
    TempDrives drives;
    const LoggedLines quiet; // each damaged side file is named in the log
    QDir().mkpath(drives.drive('D') + "/Pellior3/PlayLogs");
    const QByteArray seeds[] = {
        "\x03" "D:\\Pellior3\\PlayLogs\\25Dec2026.txt\nMVL - 25/12/2026 17:14:12  -  a.mp4 - 1\r\nSESSION OVER\r\n",
        "\x03" "D:\\Pellior3\\..\\..\\x.txt\nline\r\n",
        "\x02" "D:\\Pellior3\\PlayList.Ref\nabsent\nAAAABBBB",
        "\x02" "D:\\Pellior3\\point.txt\n5 0123456789abcdef0123456789abcdef01234567\tabsent\tD:\\Pellior3\\PlayList.Ref\n 7 \r\n",
    };
    std::mt19937 random(20261225);
    int checked = 0;
    for (const QByteArray& seed : seeds) {
        EXPECT_EQ(sideFileReadingFault(seed), QString()) << seed.toHex().constData();
        for (int i = 0; i < 400; ++i) {
            const QByteArray input = mutated(seed, random);
            const QString fault = sideFileReadingFault(input);
            ASSERT_TRUE(fault.isEmpty()) << fault.toStdString() << " for " << input.toHex().constData();
            ++checked;
        }
    }
    EXPECT_EQ(checked, 1600);
}
