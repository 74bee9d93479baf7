// Record files of 712-byte slots, a settings file of 300 keys and the full
// settings load at start.
#include "core/AppGlobals.h"
#include "core/Settings.h"
#include "core/SettingsCatalogue.h"
#include "core/SettingsLoader.h"
#include "platform/MessageSink.h"
#include "platform/ProfileFile.h"
#include "platform/RecordFile.h"
#include "core/PlaylistEntry.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// A drives root with drive C and a program folder, for the life of the program.
struct BenchDrives {
    QTemporaryDir dir;
    BenchDrives()
    {
        QDir(dir.path()).mkpath("drives/C/Pellior3");
        QDir(dir.path()).mkpath("program");
        qputenv("PELLIOR_DRIVES", (dir.path() + "/drives").toLocal8Bit());
        qputenv("PELLIOR_PROGRAM_DIR", (dir.path() + "/program").toLocal8Bit());
    }
    QString data() const { return dir.path() + "/drives/C/Pellior3"; }
    QString program() const { return dir.path() + "/program"; }
};

const BenchDrives& drives()
{
    static const BenchDrives d;
    return d;
}

QList<Record> playlist(int count)
{
    QList<Record> records;
    for (int i = 0; i < count; ++i) {
        PlaylistEntry e;
        e.Time = "16/12/2026 14:30:05";
        e.File = QString("Clip %1.mpg").arg(i);
        e.Duration = 180;
        e.CAT = 1;
        e.To = 181;
        e.GBARS = "00100204";
        records << e.toRecord();
    }
    return records;
}

const QString listPath = "C:\\Pellior3\\bench.ref";

void BM_RecordFileRewrite10000(benchmark::State& state)
{
    drives();
    const QList<Record> records = playlist(10000);
    for (auto _ : state)
        RecordFile::rewrite(listPath, 712, records);
}
BENCHMARK(BM_RecordFileRewrite10000)->Unit(benchmark::kMillisecond);

void BM_RecordFileReadAll10000(benchmark::State& state)
{
    drives();
    RecordFile::rewrite(listPath, 712, playlist(10000));
    for (auto _ : state) {
        qint64 seconds = 0;
        for (const Record& r : RecordFile::readAll(listPath, 712))
            seconds += PlaylistEntry::fromRecord(r).Duration;
        benchmark::DoNotOptimize(seconds);
    }
}
BENCHMARK(BM_RecordFileReadAll10000)->Unit(benchmark::kMillisecond);

void BM_RecordFileReadEach10000(benchmark::State& state)
{
    drives();
    RecordFile::rewrite(listPath, 712, playlist(10000));
    for (auto _ : state) {
        RecordFile file(listPath, 712);
        qint64 seconds = 0;
        for (int n = 1; n <= file.count(); ++n)
            seconds += PlaylistEntry::fromRecord(file.read(n)).Duration;
        benchmark::DoNotOptimize(seconds);
    }
}
BENCHMARK(BM_RecordFileReadEach10000)->Unit(benchmark::kMillisecond);

const QString iniPath = "C:\\Pellior3\\bench.ini";

void writeSettingsFile(int keys)
{
    QByteArray text = "[General]\r\n";
    for (int i = 0; i < keys; ++i)
        text += "Key" + QByteArray::number(i) + "=Value number " + QByteArray::number(i) + "\r\n";
    QFile file(drives().data() + "/bench.ini");
    file.open(QIODevice::WriteOnly);
    file.write(text);
}

void BM_SettingsFileRead300Keys(benchmark::State& state)
{
    drives();
    writeSettingsFile(300);
    for (auto _ : state) {
        const ProfileFile ini = ProfileFile::load(iniPath);
        QString value;
        int total = 0;
        for (int i = 0; i < 300; ++i)
            total += ini.getString("General", QString("key%1").arg(i), 48, &value);
        benchmark::DoNotOptimize(total);
    }
}
BENCHMARK(BM_SettingsFileRead300Keys)->Unit(benchmark::kMicrosecond);

void BM_SettingsFileWriteOneOf300Keys(benchmark::State& state)
{
    drives();
    writeSettingsFile(300);
    int i = 0;
    for (auto _ : state)
        ProfileFile::writeString(iniPath, "General", QString("Key%1").arg(i++ % 300), "changed");
}
BENCHMARK(BM_SettingsFileWriteOneOf300Keys)->Unit(benchmark::kMicrosecond);

// Every key of every catalogue present, as a settings file the program wrote.
void writeFullSettings()
{
    QByteArray edition = "[General]\r\n";
    for (const SettingRow& row : SettingsCatalogue::editionKeys())
        edition += QByteArray(row.key).trimmed() + "=1\r\n";
    for (const SettingRow& row : SettingsCatalogue::liveInputKeys())
        edition += QByteArray(row.key) + "=1\r\n";
    QByteArray logos = "[General]\r\n";
    for (const SettingRow& row : SettingsCatalogue::logoKeys())
        logos += QByteArray(row.key) + "=1\r\n";
    QByteArray program = "[General]\r\n";
    for (const SettingRow& row : SettingsCatalogue::categoryKeys())
        program += QByteArray(row.key) + "=C:\\Media\\Films\r\n";
    const auto write = [](const QString& path, const QByteArray& bytes) {
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
    };
    write(drives().data() + "/pelr.ini", edition);
    write(drives().data() + "/chlogo.ini", logos);
    write(drives().data() + "/Poll.ini", "[General]\r\nPollY=12\r\nPollN=3\r\n");
    write(drives().program() + "/pelr.ini", program);
    write(drives().data() + "/point.txt", "754\r\n");
    RecordFile::rewrite("C:\\Pellior3\\PlayList.Ref", 712, playlist(200));
}

void BM_FullSettingsLoad(benchmark::State& state)
{
    drives();
    writeFullSettings();
    App.EditionNews = 1;
    App.EditionDisplayName = "Pellior 3";
    App.EditionIniName = "pelr.ini";
    App.DataDrive = "C";
    App.DataFolder = "C:\\Pellior3";
    App.ProgramFolder = drives().program();
    App.OutputWidth = 1280;
    App.OutputHeight = 720;
    for (auto _ : state) {
        Settings = SettingsStore {};
        SettingsLoader::Readini();
        SettingsLoader::ReadLiveInputSettings();
    }
    if (!MessageSink::shown().isEmpty()) state.SkipWithError("the load reported an error");
}
BENCHMARK(BM_FullSettingsLoad)->Unit(benchmark::kMillisecond);

}
