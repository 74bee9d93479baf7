#include "SettingsFile.h"

#include "AppGlobals.h"
#include "platform/Log.h"
#include "platform/ProfileFile.h"
#include "platform/RuntimeError.h"
#include "platform/VbValue.h"

#include <algorithm>
#include <utility>

QString CurrentIniPath;

struct SettingsFile::Batch::Pending {
    struct File {
        QString path;
        QList<std::pair<QString, QString>> keys;
        // Run once the file was written.
        QList<std::function<void()>> setFields;
    };
    // Files in the order first written, each with its keys in the order written.
    QList<File> files;

    File& file(const QString& path)
    {
        auto found = std::find_if(files.begin(), files.end(), [&](const File& f) { return f.path == path; });
        return found != files.end() ? *found : files.emplace_back(File { path, {}, {} });
    }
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
        batch->m_pending->file(path).keys.append({ key, text });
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

void SettingsFile::Batch::writeThenSet(const QString& key, const QString& text, std::function<void()> setField)
{
    Pending::File& file = m_pending->file(CurrentIniPath);
    file.keys.append({ key, text });
    file.setFields.append(std::move(setField));
}

bool SettingsFile::Batch::commit()
{
    const auto files = std::exchange(m_pending->files, {});
    for (const Pending::File& file : files) {
        bool written = false;
        try {
            written = ProfileFile::writeStrings(file.path, QStringLiteral("General"), file.keys);
        } catch (const RuntimeError& e) {
            qCWarning(logCore).noquote() << "settings file" << file.path << "error" << e.number() << e.text();
        }
        if (!written) {
            qCWarning(logCore).noquote() << "settings not saved: cannot write" << file.path;
            m_failed << file.path;
            continue;
        }
        for (const auto& setField : file.setFields)
            setField();
    }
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
