#include "ExtraCategories.h"

#include "platform/RecordFile.h"

namespace ExtraCategories {

namespace {
struct ExtraFolderRecord {
    RecordLayout layout { SlotLength };
    RecordField No = layout.int16();
    RecordField Title = layout.text(180);
    RecordField Path = layout.text(180);
};
}

qint16 load(const QString& dataFolder, QStringList& folders)
{
    const ExtraFolderRecord rec;
    RecordFile file(dataFolder + QStringLiteral("\\extracats.ref"), SlotLength);
    const int count = file.count(RecordFile::Count::RoundHalfEven);
    if (count == 0) return 0;
    QStringList fresh(count + 1);
    for (int k = 1; k <= count; ++k)
        fresh[k] = file.read(k).text(rec.Path);
    folders = fresh;
    return static_cast<qint16>(count);
}

}
