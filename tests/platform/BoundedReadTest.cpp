#include "platform/BoundedRead.h"

#include "common/TempDrives.h"
#include "platform/ProfileFile.h"
#include "platform/RuntimeError.h"
#include "platform/TextFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <functional>
#include <gtest/gtest.h>

namespace {
// A file of `size` bytes made in no time (a sparse file of zeros).
void makeFile(const QString& local, qint64 size)
{
    QDir().mkpath(QFileInfo(local).absolutePath());
    QFile file(local);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_TRUE(file.resize(size));
}

// The text of the error `read` raised, or "" when it raised none.
QString refusal(const std::function<void()>& read, int* number)
{
    try {
        read();
    } catch (const RuntimeError& e) {
        *number = e.number();
        return e.text();
    }
    return {};
}
}

// Each kind of file is refused, naming it, when it is far larger than any real one.
TEST(BoundedRead, FilesBeyondTheirKindsSizeAreRefusedByName)
{
    TempDrives drives;
    QString value;
    const struct {
        const char* path;
        qint64 limit;
        std::function<void(const QString&)> read;
    } kinds[] = {
        { "C:\\Data\\pelr.ini", BoundedRead::SettingsLimit,
            [&](const QString& path) { ProfileFile::getString(path, "General", "Key", 100, &value); } },
        { "C:\\Data\\other.ini", BoundedRead::SettingsLimit,
            [](const QString& path) { ProfileFile::writeString(path, "General", "Key", "1"); } },
        { "C:\\Data\\list.txt", BoundedRead::TextListLimit,
            [](const QString& path) { TextFile::readLines(path); } },
        { "C:\\Data\\point.txt", BoundedRead::TextListLimit,
            [](const QString& path) { TextFile::readFirstItem(path); } },
    };
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.path);
        const QString local = drives.drive('C') + "/Data/" + QString(kind.path).section('\\', -1);
        makeFile(local, kind.limit);
        int number = 0;
        EXPECT_EQ(refusal([&] { kind.read(kind.path); }, &number), QString()); // at the limit: read
        makeFile(local, kind.limit + 1);
        const QString text = refusal([&] { kind.read(kind.path); }, &number);
        EXPECT_EQ(number, Err::OutOfMemory);
        EXPECT_TRUE(text.contains(kind.path)) << text.toStdString();
    }
}
