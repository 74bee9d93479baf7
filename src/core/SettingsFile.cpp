#include "SettingsFile.h"

#include "AppGlobals.h"
#include "platform/ProfileFile.h"
#include "platform/VbValue.h"

#include <algorithm>
#include <utility>

QString CurrentIniPath;

struct SettingsFile::Batch::Pending {
    // Files in the order first written, each with its keys in the order written.
    QList<std::pair<QString, QList<std::pair<QString, QString>>>> files;
};

// The batch open now, the innermost when batches nest.
struct SettingsFile::BatchWrites {
    static Batch*& open()
    {
        static Batch* batch = nullptr;
        return batch;
    }
    // False when no batch is open and the key must be written at once.
    static bool gather(const QString& path, const QString& key, const QString& text)
    {
        Batch* batch = open();
        if (!batch) return false;
        auto& files = batch->m_pending->files;
        auto file = std::find_if(files.begin(), files.end(), [&](const auto& f) { return f.first == path; });
        if (file == files.end()) file = files.insert(files.end(), { path, {} });
        file->second.append({ key, text });
        return true;
    }
};

SettingsFile::Batch::Batch()
    : m_pending(new Pending)
    , m_outer(BatchWrites::open())
{
    BatchWrites::open() = this;
}

SettingsFile::Batch::~Batch()
{
    commit();
    BatchWrites::open() = m_outer;
    delete m_pending;
}

bool SettingsFile::Batch::commit()
{
    const auto files = std::exchange(m_pending->files, {});
    for (const auto& [path, keys] : files)
        if (!ProfileFile::writeStrings(path, QStringLiteral("General"), keys)) m_failed << path;
    return m_failed.isEmpty();
}

namespace {

bool writeKey(const QString& key, const QString& text)
{
    if (SettingsFile::BatchWrites::gather(CurrentIniPath, key, text)) return true;
    return ProfileFile::writeString(CurrentIniPath, QStringLiteral("General"), key, text);
}

template <class T> bool writeNumber(const QString& key, T& field, T value)
{
    field = value;
    return writeKey(key, Vb::Str(double(value)).trimmed());
}

}

QString SettingsFile::editionIni() { return App.DataFolder + u'\\' + App.EditionIniName; }

QString SettingsFile::programFolderIni() { return App.ProgramFolder + u'\\' + App.EditionIniName; }

bool SettingsFile::writeSetting(const QString& key, QString& field, const QString& value)
{
    field = value;
    return writeKey(key, value);
}

bool SettingsFile::writeSetting(const QString& key, quint8& field, quint8 value)
{
    return writeNumber(key, field, value);
}
bool SettingsFile::writeSetting(const QString& key, qint16& field, qint16 value)
{
    return writeNumber(key, field, value);
}
bool SettingsFile::writeSetting(const QString& key, qint32& field, qint32 value)
{
    return writeNumber(key, field, value);
}
bool SettingsFile::writeSetting(const QString& key, double& field, double value)
{
    return writeNumber(key, field, value);
}
