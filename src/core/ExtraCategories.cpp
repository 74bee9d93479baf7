#include "ExtraCategories.h"

#include "DataFiles.h"
#include "platform/FileLocation.h"
#include "platform/RecordFile.h"
#include "platform/RuntimeError.h"
#include "platform/VbValue.h"

#include <QFile>

namespace ExtraCategories {

namespace {

struct ExtraFolderRecord {
    RecordLayout layout { SlotLength };
    RecordField No = layout.int16();
    RecordField Title = layout.text(180);
    RecordField Path = layout.text(180);
    RecordField Reserved1 = layout.text(180);
    RecordField Reserved2 = layout.text(180);
    RecordField ReservedNo = layout.int16();
};

const ExtraFolderRecord& fields()
{
    static const ExtraFolderRecord f;
    return f;
}

qint16 lastCount = 0;
}

QList<Category> read(const QString& dataFolder)
{
    QFile file(FileLocation::forWrite(DataFiles::extraCategories(dataFolder)));
    if (!file.exists() && file.open(QIODevice::WriteOnly)) file.close();
    if (!file.open(QIODevice::ReadOnly)) raiseError(Err::PathFileAccess);
    const qint16 n = Vb::toInteger(Vb::roundHalfEven(double(file.size()) / SlotLength));
    QByteArray bytes = file.readAll();
    // A short last slot reads as padded with zeros.
    const qsizetype whole = qsizetype(n) * SlotLength;
    if (bytes.size() < whole) bytes.append(whole - bytes.size(), '\0');
    QList<Category> categories;
    categories.reserve(n);
    for (int k = 0; k < n; ++k) {
        const Record r = Record::fromBytes(bytes.mid(qsizetype(k) * SlotLength, SlotLength));
        categories.append({ r.text(fields().Title), r.text(fields().Path) });
    }
    lastCount = n;
    return categories;
}

void write(const QString& dataFolder, const QList<Category>& categories)
{
    QList<Record> records;
    for (const Category& c : categories) {
        Record r(fields().layout);
        r.setInt16(fields().No, qint16(records.size() + 1));
        r.setText(fields().Title, c.title);
        r.setText(fields().Path, c.path);
        records.append(r);
    }
    RecordFile::rewrite(DataFiles::extraCategories(dataFolder), SlotLength, records);
}

void writeSlot(const QString& dataFolder, int number, qint16 no, const Category& category)
{
    Record r(fields().layout);
    r.setInt16(fields().No, no);
    r.setText(fields().Title, category.title);
    r.setText(fields().Path, category.path);
    r.setText(fields().Reserved1, QString());
    r.setText(fields().Reserved2, QString());
    r.setInt16(fields().ReservedNo, 0);
    RecordFile(DataFiles::extraCategories(dataFolder), SlotLength).write(number, r);
}

qint16 count() { return lastCount; }

qint16 load(const QString& dataFolder, QStringList& folders)
{
    const QList<Category> categories = read(dataFolder);
    if (categories.isEmpty()) return 0;
    QStringList fresh { QString() };
    for (const Category& c : categories)
        fresh.append(c.path);
    folders = fresh;
    return qint16(categories.size());
}

}
