#include "SettingsFallback.h"

#include "SettingsFile.h"
#include "platform/BoundedRead.h"
#include "platform/DamagedFile.h"
#include "platform/FileBeside.h"
#include "platform/Log.h"
#include "platform/MessageSink.h"
#include "platform/TextFile.h"
#include "platform/VbValue.h"
#include "platform/WinPath.h"

#include <QFile>
#include <optional>

namespace {

// The file's bytes, or none when it cannot be read or is larger than any settings file.
std::optional<QByteArray> contentOf(const QString& local)
{
    QFile file(local);
    if (!file.open(QIODevice::ReadOnly) || file.size() > BoundedRead::SettingsLimit) return std::nullopt;
    return file.readAll();
}

// Whether `bytes` are a settings file as an editor leaves one: text, with a key in a section.
bool whole(const QByteArray& bytes)
{
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte < 0x20 && byte != '\t' && byte != '\r' && byte != '\n') || byte == 0x7F) return false;
    }
    bool inSection = false;
    for (const QString& line : TextFile::splitLines(Vb::fromCp1252(bytes))) {
        const QString text = line.trimmed();
        if (text.startsWith(u'['))
            inSection = true;
        else if (inSection && text.indexOf(u'=') > 0)
            return true;
    }
    return false;
}

void keepAsLastGood(const QString& kept, const QByteArray& bytes)
{
    if (contentOf(kept) == bytes) return;
    FileBeside file(kept);
    // The settings may hold a hashed password: the copy is the program's alone.
    file.setOwnerOnly();
    if (!file.write(bytes) || !file.finish() || !file.renameOver())
        qCWarning(logCore).noquote() << "the copy of the settings is not kept:" << file.error();
}

}

void SettingsFallback::checkEditionIni()
{
    const QString path = SettingsFile::editionIni();
    const QChar drive = WinPath::driveOf(path);
    if (!drive.isNull() && !WinPath::driveMapped(drive)) return;
    const QString local = WinPath::toLocal(path);
    if (!QFile::exists(local)) return;
    const QString kept = local + QStringLiteral(".lastgood");

    const std::optional<QByteArray> bytes = contentOf(local);
    if (bytes && whole(*bytes)) {
        keepAsLastGood(kept, *bytes);
        return;
    }
    const QString told = QStringLiteral("The settings file ") + path + QStringLiteral(" is damaged");
    const QString defaults = QStringLiteral(": settings that cannot be read from it take their defaults.");
    const std::optional<QByteArray> good = contentOf(kept);
    if (good && whole(*good)) {
        const QString damaged = DamagedFile::keepCopy(local);
        const QString error = damaged.isEmpty() ? QStringLiteral("the damaged file cannot be kept")
                                                : FileBeside::replace(local, *good);
        if (error.isEmpty()) {
            MessageSink::show(told + QStringLiteral(": the last settings that loaded whole are used again."));
            DamagedFile::report(logCore(), path,
                QStringLiteral("replaced by the last copy that read whole, ") + kept
                    + QStringLiteral("; the damaged file is kept as ") + damaged);
        } else {
            MessageSink::show(told + defaults);
            DamagedFile::report(
                logCore(), path, QStringLiteral("not replaced by ") + kept + QStringLiteral(": ") + error);
        }
        return;
    }
    MessageSink::show(told + defaults);
    if (bytes) {
        DamagedFile::report(logCore(), path, QStringLiteral("no copy that read whole to replace it"));
        return;
    }
    // Too large to read: set aside all the same, so that the editors can save their settings again.
    const QString damaged = DamagedFile::keepCopy(local);
    const bool setAside = !damaged.isEmpty() && QFile::remove(local);
    DamagedFile::report(logCore(), path,
        QStringLiteral("no copy that read whole to replace it; ")
            + (setAside ? QStringLiteral("it is kept as ") + damaged
                        : QStringLiteral("it cannot be set aside")));
}
