#include "SettingsGroupWrite.h"

#include "core/SettingsFile.h"
#include "platform/Log.h"
#include "platform/ProfileFile.h"
#include "platform/RuntimeError.h"

#include <algorithm>

SettingsGroupWrite::~SettingsGroupWrite() { CurrentIniPath = SettingsFile::editionIni(); }

void SettingsGroupWrite::useFile(const QString& file) { CurrentIniPath = file; }

void SettingsGroupWrite::write(const QString& key, const QString& text, std::function<void()> setField)
{
    auto file = std::find_if(
        m_files.begin(), m_files.end(), [](const File& f) { return f.path == CurrentIniPath; });
    if (file == m_files.end()) file = m_files.insert(m_files.end(), File { CurrentIniPath, {} });
    file->keys.append({ key, text, std::move(setField) });
}

bool SettingsGroupWrite::commit()
{
    for (const File& file : std::as_const(m_files)) {
        QList<std::pair<QString, QString>> keyValues;
        for (const Key& k : file.keys)
            keyValues.append({ k.key, k.text });
        bool written = false;
        try {
            written = ProfileFile::writeStrings(file.path, QStringLiteral("General"), keyValues);
        } catch (const RuntimeError& e) {
            qCWarning(logScreen).noquote()
                << "settings file" << file.path << "error" << e.number() << e.text();
        }
        if (!written) {
            m_failedFile = file.path;
            qCWarning(logScreen).noquote() << "settings not saved: cannot write" << file.path;
            return false;
        }
        for (const Key& k : file.keys)
            k.setField();
    }
    return true;
}

QString SettingsGroupWrite::failureMessage() const
{
    return QStringLiteral("The settings were not saved: the file ") + m_failedFile
        + QStringLiteral(" cannot be written.");
}
