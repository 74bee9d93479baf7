#pragma once

#include "core/SettingsFile.h"

#include <QString>
#include <functional>

// The keys of one save, in the order the save writes them, each with the
// Settings field that takes its value. A key goes to section [General] of
// the settings file CurrentIniPath names when it is queued; commit() then
// rewrites each file once, giving the bytes one write per key would give,
// and sets a file's fields only after its keys reached the disk. However the
// save ends, CurrentIniPath names the edition's settings file again
// afterwards, as every later settings call expects.
class SettingsGroupWrite {
public:
    SettingsGroupWrite() = default;
    ~SettingsGroupWrite();
    SettingsGroupWrite(const SettingsGroupWrite&) = delete;
    SettingsGroupWrite& operator=(const SettingsGroupWrite&) = delete;

    // Points CurrentIniPath at `file` for the keys that follow.
    void useFile(const QString& file);

    void write(const QString& key, const QString& text, std::function<void()> setField);
    template <class Field> void write(const QString& key, const QString& text, Field& field, Field value)
    {
        write(key, text, [&field, value] { field = value; });
    }

    // False when a file could not be written.
    bool commit();
    // What the operator is told when commit() failed: the file it could not write.
    QString failureMessage() const;

private:
    SettingsFile::Batch m_batch;
};
