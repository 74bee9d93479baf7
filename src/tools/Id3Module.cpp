#include "Id3Module.h"

#include "platform/RuntimeError.h"
#include "platform/VbValue.h"
#include "platform/WinPath.h"

#include <QFile>
#include <QFileInfo>

namespace {

constexpr int FieldBytes = Id3Module::TagLength - 3;

QByteArray fixed(const QString& text, int width)
{
    return Vb::toCp1252(text).left(width).leftJustified(width, ' ');
}

QByteArray encode(const Id3Tag& tag)
{
    QByteArray bytes = fixed(tag.Title, 30) + fixed(tag.Artist, 30) + fixed(tag.Album, 30)
        + fixed(tag.Year, 4) + fixed(tag.Comment, 30);
    bytes.append(char(tag.Genre));
    return bytes;
}

// The tag's 128 bytes, or nothing when the file holds no tag.
QByteArray tagBytes(QFile& file)
{
    if (file.size() < Id3Module::TagLength) return {};
    if (!file.seek(file.size() - Id3Module::TagLength)) return {};
    QByteArray bytes = file.read(Id3Module::TagLength);
    return bytes.size() == Id3Module::TagLength && bytes.startsWith("TAG") ? bytes : QByteArray();
}

}

Id3Tag Id3Module::ReadTag(const QString& path)
{
    Id3Tag tag;
    QFile file(WinPath::toLocal(path));
    if (!file.open(QIODevice::ReadOnly))
        raiseError(QFileInfo::exists(file.fileName()) ? Err::PathFileAccess : Err::FileNotFound);
    const QByteArray bytes = tagBytes(file);
    if (bytes.isEmpty()) return tag;
    auto text = [&](int offset, int width) { return Vb::fromCp1252(bytes.mid(offset, width)); };
    tag.Title = text(3, 30);
    tag.Artist = text(33, 30);
    tag.Album = text(63, 30);
    tag.Year = text(93, 4);
    tag.Comment = text(97, 30);
    tag.Genre = quint8(bytes[127]);
    return tag;
}

void Id3Module::WriteTag(const QString& path, const Id3Tag& tag)
{
    QFile file(WinPath::toLocal(path));
    if (!file.open(QIODevice::ReadWrite | QIODevice::ExistingOnly))
        raiseError(QFileInfo::exists(file.fileName()) ? Err::PathFileAccess : Err::FileNotFound);
    const bool tagged = !tagBytes(file).isEmpty();
    const QByteArray bytes = tagged ? encode(tag) : QByteArray("TAG") + encode(tag);
    if (!file.seek(tagged ? file.size() - FieldBytes : file.size()) || file.write(bytes) != bytes.size()
        || !file.flush())
        raiseError(Err::PathFileAccess);
}
