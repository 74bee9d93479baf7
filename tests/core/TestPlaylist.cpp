#include "TestPlaylist.h"

#include "core/PlaylistFile.h"

void writeTestPlaylist(const QString& path, std::initializer_list<TestEntry> entries)
{
    QList<PlaylistEntry> records;
    for (const TestEntry& e : entries) {
        PlaylistEntry r;
        r.Time = QString::fromLatin1(e.time);
        r.File = QString::fromLatin1(e.file);
        r.Duration = e.duration;
        r.CAT = e.cat;
        records << r;
    }
    PlaylistFile::write(path, records);
}
