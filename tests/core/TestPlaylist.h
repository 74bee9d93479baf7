#pragma once

#include <QString>
#include <initializer_list>

// Writes a current playlist of 712-byte entries for a test: start time, file,
// duration and category code of each entry.
struct TestEntry {
    const char* time;
    const char* file;
    qint16 duration;
    qint16 cat;
};

void writeTestPlaylist(const QString& path, std::initializer_list<TestEntry> entries);
