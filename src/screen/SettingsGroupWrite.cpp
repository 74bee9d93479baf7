#include "SettingsGroupWrite.h"

SettingsGroupWrite::~SettingsGroupWrite() { CurrentIniPath = SettingsFile::editionIni(); }

void SettingsGroupWrite::useFile(const QString& file) { CurrentIniPath = file; }

void SettingsGroupWrite::write(const QString& key, const QString& text, std::function<void()> setField)
{
    m_batch.writeThenSet(key, text, std::move(setField));
}

bool SettingsGroupWrite::commit() { return m_batch.commit(); }

QString SettingsGroupWrite::failureMessage() const
{
    const QStringList failed = m_batch.failedFiles();
    return QStringLiteral("The settings were not saved: the file ") + (failed.isEmpty() ? QString() : failed.first())
        + QStringLiteral(" cannot be written.");
}
