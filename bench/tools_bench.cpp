// The tools' file work: the ID3v1 tag of a 2 GB media file read and written
// (only its last 128 bytes are touched), and one slot of a 1,000-record
// extracats.ref rewritten in place.
#include "core/ExtraCategories.h"
#include "tools/Id3Module.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sys/stat.h>

namespace {

// Drive C of a private drives root with the data folder C:\Pellior3.
struct ToolsDrives {
    QTemporaryDir dir;
    ToolsDrives()
    {
        QDir(dir.path()).mkpath("drives/C/Pellior3");
        qputenv("PELLIOR_DRIVES", (dir.path() + "/drives").toLocal8Bit());
    }
    QString local(const QString& relative) const { return dir.path() + "/drives/C/" + relative; }
};

const ToolsDrives& drives()
{
    static const ToolsDrives d;
    return d;
}

// Bytes the file really holds on disk.
qint64 allocated(const QString& path)
{
    struct stat info { };
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? qint64(info.st_blocks) * 512 : -1;
}

void BM_Id3TagOf2GBSparseFile(benchmark::State& state)
{
    const QString local = drives().local("film.mpg");
    {
        QFile file(local);
        file.open(QIODevice::WriteOnly);
        file.resize(qint64(2) << 30);
    }
    Id3Tag tag { "Title", "Artist", "Album", "2026", "Comment", 12 };
    for (auto _ : state) {
        Id3Tag read = Id3Module::ReadTag("C:\\film.mpg");
        benchmark::DoNotOptimize(read);
        Id3Module::WriteTag("C:\\film.mpg", tag);
    }
    state.counters["file_MB"] = double(QFileInfo(local).size()) / (1 << 20);
    state.counters["on_disk_KB"] = double(allocated(local)) / 1024;
    QFile::remove(local);
}
BENCHMARK(BM_Id3TagOf2GBSparseFile)->Unit(benchmark::kMillisecond);

void BM_ExtraCategorySlotRewrite(benchmark::State& state)
{
    QList<ExtraCategories::Category> records;
    for (int k = 1; k <= 1000; ++k)
        records.append({ QString("Folder %1").arg(k), QString("D:\\Media\\Folder%1").arg(k) });
    ExtraCategories::write("C:\\Pellior3", records);
    const ExtraCategories::Category changed { "News", "D:\\Media\\News" };
    for (auto _ : state)
        ExtraCategories::writeSlot("C:\\Pellior3", 500, 500, changed);
}
BENCHMARK(BM_ExtraCategorySlotRewrite)->Unit(benchmark::kMillisecond);

}
