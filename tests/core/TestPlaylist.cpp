#include "TestPlaylist.h"

#include "platform/RecordFile.h"

void writeTestPlaylist(const QString& path, std::initializer_list<TestEntry> entries)
{
    RecordLayout layout(712);
    const RecordField time = layout.text(30), file = layout.text(180), duration = layout.int16(),
                      cat = layout.int16();
    QList<Record> records;
    for (const TestEntry& e : entries) {
        Record r(layout);
        r.setText(time, QString::fromLatin1(e.time));
        r.setText(file, QString::fromLatin1(e.file));
        r.setInt16(duration, e.duration);
        r.setInt16(cat, e.cat);
        records << r;
    }
    RecordFile::rewrite(path, 712, records);
}
