#pragma once

#include <QString>
#include <QStringList>
#include <functional>

// The settings file the next settings read or write goes to. Between
// operations it names the edition's settings file; an editor that writes
// another file points it there for its group of writes and back right after.
extern QString CurrentIniPath;

namespace SettingsFile {

// The edition's settings file, DataFolder\EditionIniName.
QString editionIni();
// The program folder's copy, which holds the category folders.
QString programFolderIni();

// The write rule every editor follows: the key's text goes to section
// [General] of CurrentIniPath and the field takes the value in the same step.
// Numbers are written as decimal text. False when the file could not be written
// (the field is set all the same, as the running program uses it).
bool writeSetting(const QString& key, QString& field, const QString& value);
bool writeSetting(const QString& key, quint8& field, quint8 value);
bool writeSetting(const QString& key, qint16& field, qint16 value);
bool writeSetting(const QString& key, qint32& field, qint32 value);
bool writeSetting(const QString& key, double& field, double value);

struct BatchWrites;

// Gathers the writeSetting calls made while it lives into one rewrite per
// file (keys in the order written), for an editor that saves many keys at
// once. The fields take their values at each call as always; the files are
// written by commit(), or when the batch ends.
class Batch {
public:
    Batch();
    ~Batch();
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;
    // Queues `key` for CurrentIniPath like writeSetting, but `setField` runs
    // only once the key's file was written: no field holds a value its file
    // never got.
    void writeThenSet(const QString& key, const QString& text, std::function<void()> setField);
    // Writes every file gathered so far; false when one could not be written.
    bool commit();
    // The files commit() could not write.
    QStringList failedFiles() const { return m_failed; }

private:
    friend struct BatchWrites;
    struct Pending;
    Pending* m_pending;
    Batch* m_outer;
    QStringList m_failed;
};

}
