#include "SettingsFile.h"

#include "AppGlobals.h"
#include "platform/ProfileFile.h"
#include "platform/VbValue.h"

QString CurrentIniPath;

namespace {

bool writeKey(const QString& key, const QString& text)
{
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
