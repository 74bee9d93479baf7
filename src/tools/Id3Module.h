#pragma once

#include <QString>

// The ID3 version 1 tag of a media file: its last 128 bytes, "TAG" and then
// the fields below in Windows-1252, blank-padded to their widths. Only those
// 128 bytes are ever read or written, however long the file.
struct Id3Tag {
    QString Title; // 30 characters
    QString Artist; // 30
    QString Album; // 30
    QString Year; // 4
    QString Comment; // 30
    quint8 Genre = 0;

    bool operator==(const Id3Tag&) const = default;
};

namespace Id3Module {

constexpr int TagLength = 128;

// The file's tag, texts as stored (padding included); empty fields and genre
// 0 when the file holds none. A file that cannot be read raises its error.
Id3Tag ReadTag(const QString& path);
// Writes over the file's tag, or appends one; the file's other bytes stay.
// Error 75 when the file cannot be opened for writing, 53 when it is missing.
void WriteTag(const QString& path, const Id3Tag& tag);

}
