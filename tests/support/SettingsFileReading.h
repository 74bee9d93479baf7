#pragma once

#include "core/SettingsFallback.h"
#include "platform/BoundedRead.h"
#include "platform/ProfileFile.h"
#include "platform/WinPath.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

// A settings file of `input`'s bytes, with its last good copy (the bytes
// after the first 0xFF 0x00 pair, when there is one), checked and read as
// the start does, in a world whose drives are set already, drive C mapped.
// What it leaves must be what the start promises: the file and its copy
// are plain files within a settings file's bound or gone, nothing new in the
// folder is larger, and the settings are read from the file or its copy.
// The fault found, empty when none.
inline QString settingsFileReadingFault(QByteArrayView input)
{
    const QString folder = WinPath::toLocal(QStringLiteral("C:\\")) + QStringLiteral("/Settings");
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    const qsizetype split = input.indexOf(QByteArrayView("\xff\x00", 2));
    const auto write = [](const QString& local, QByteArrayView bytes) {
        QFile file(local);
        return file.open(QIODevice::WriteOnly) && file.write(bytes.data(), bytes.size()) == bytes.size();
    };
    if (!write(folder + QStringLiteral("/pelr.ini"), split < 0 ? input : input.first(split))) return {};
    if (split >= 0 && !write(folder + QStringLiteral("/pelr.ini.lastgood"), input.sliced(split + 2)))
        return {};

    const QString path = QStringLiteral("C:\\Settings\\pelr.ini");
    const QString read = SettingsFallback::check(path);
    if (read != path && read != path + QStringLiteral(".lastgood"))
        return QStringLiteral("read from ") + read;
    ProfileFile::load(read);
    for (const QFileInfo& file :
        QDir(folder).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)) {
        if (!file.isFile() || file.isSymLink()) return file.fileName() + QStringLiteral(" is no plain file");
        if (!file.fileName().contains(QStringLiteral(".damaged")) && file.size() > BoundedRead::SettingsLimit)
            return file.fileName() + QStringLiteral(" is larger than a settings file");
    }
    return {};
}
