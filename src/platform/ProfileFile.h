#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <limits>

// A private-profile settings file (".ini") read and written with the Windows
// semantics the program relies on: sections and keys match without regard to
// case or surrounding blanks, blanks around a value are not part of it, the
// first section or key of a name wins, and the text is Windows-1252 with CR LF
// (a file an editor saved with a UTF-8 or UTF-16 byte-order mark is read and
// rewritten in its own encoding: ProfileText). A file of more than 1 MB is no
// settings file: reading it raises error 7 naming the file.
class ProfileFile {
public:
    // A snapshot of the file; a missing file, folder or drive gives an empty one.
    static ProfileFile load(const QString& path);

    // A buffer size that takes a value at its full length, for values that
    // must not be cut (paths longer than a Windows path buffer).
    static constexpr int WholeValue = std::numeric_limits<int>::max();

    // The value of `key`, cut to `bufferSize` - 1 characters, into `value`;
    // returns its length: 0 for a missing section or key or an empty value,
    // in which case `value` is left as it was.
    int getString(const QString& section, const QString& key, int bufferSize, QString* value) const;

    // The same straight from the file at `path` (0 when the file is missing).
    static int getString(
        const QString& path, const QString& section, const QString& key, int bufferSize, QString* value);

    // Sets `key` of `section` to `value`, creating the file, section and key as
    // needed and keeping every other line as it stands. The file is rewritten
    // through a temporary file in its folder. False when it cannot be written.
    static bool writeString(
        const QString& path, const QString& section, const QString& key, const QString& value);

    // Sets each key of `section` in turn, exactly as one writeString call per
    // key would, with a single rewrite of the file: a save of many keys costs
    // one flush to disk instead of one per key.
    static bool writeStrings(
        const QString& path, const QString& section, const QList<std::pair<QString, QString>>& keyValues);

private:
    QHash<QString, QHash<QString, QString>> m_sections;
};
