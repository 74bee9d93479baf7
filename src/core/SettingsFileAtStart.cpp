#include "SettingsFileAtStart.h"

#include "AppGlobals.h"
#include "SettingsCatalogue.h"
#include "SettingsFile.h"
#include "platform/FileBeside.h"
#include "platform/Log.h"
#include "platform/ProfileFile.h"
#include "platform/RuntimeError.h"
#include "platform/VbValue.h"
#include "platform/WinPath.h"

#include <QFileInfo>
#include <QSet>
#include <span>

namespace {

struct Room {
    const char* comment;
    std::span<const SettingRow> rows;
};

QList<Room> rooms()
{
    using namespace SettingsCatalogue;
    return {
        { "; Playout: the queue, the session, the output and the telephone remote", playoutEditionKeys() },
        { "; Scrolls and banners", scrollEditionKeys() },
        { "; The now and next bars", nowNextEditionKeys() },
        { "; News lines and breaking news", newsEditionKeys() },
        { "; Where the boxes of the output stand", positionsEditionKeys() },
        { "; Feeds from other programs", feedsEditionKeys() },
        { "; Alerts: when the output counts as off air, and where the alerts go", alertEditionKeys() },
        { "; Loudness: the target of every clip and the true-peak ceiling", loudnessEditionKeys() },
        { "; Control API: other programs ask and steer the channel over HTTP", controlEditionKeys() },
    };
}

// The rooms that live beyond the original settings and are easily set in the wrong file.
QList<std::span<const SettingRow>> newRooms()
{
    using namespace SettingsCatalogue;
    return { controlEditionKeys(), alertEditionKeys(), loudnessEditionKeys() };
}

// The value as the file would hold it; empty where it reads as a missing key.
QString valueText(const SettingRow& row)
{
    if (row.rule.kind == Rule::Custom) return {};
    QString text;
    if (const auto* field = std::get_if<QString*>(&row.field))
        text = **field;
    else
        text = Vb::Str(numberOf(row.field)).trimmed();
    // Whatever the read would cut reads as something else: the program's own default stands.
    if (row.read.kind == ReadKind::FirstN && text.size() > row.read.n) return {};
    if (row.buffer != ProfileFile::WholeValue && text.size() > row.buffer - 1) return {};
    return text;
}

QString localOf(const QString& path)
{
    try {
        return QFileInfo(WinPath::toLocal(path)).absoluteFilePath();
    } catch (const RuntimeError&) {
        return {};
    }
}

}

QByteArray SettingsFileAtStart::defaultsText()
{
    const bool newsEdition = App.EditionNews == 1 || App.EditionNewsPro == 1;
    QStringList lines { QStringLiteral("[General]") };
    QSet<QString> written;
    for (const Room& room : rooms()) {
        lines << QString::fromLatin1(room.comment);
        for (const SettingRow& row : room.rows) {
            const QString key = QString::fromLatin1(row.key);
            if (row.dataFile || (row.newsEditionsOnly && !newsEdition) || written.contains(key.toLower()))
                continue;
            written.insert(key.toLower());
            lines << key + u'=' + valueText(row);
        }
    }
    return Vb::toCp1252(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
}

bool SettingsFileAtStart::missing(const QString& path)
{
    const QString local = localOf(path);
    // A drive not mapped, or anything at the name (a link leading nowhere too), is no first start.
    return !local.isEmpty() && !QFileInfo(local).exists() && !QFileInfo(local).isSymLink();
}

bool SettingsFileAtStart::writeIfMissing()
{
    const QString local = localOf(SettingsFile::editionIni());
    if (local.isEmpty()) return false;
    if (!missing(SettingsFile::editionIni())) return true;
    // The file will hold the secrets sealed: the program's alone.
    const QString error = FileBeside::replaceOwnerOnly(local, defaultsText());
    if (!error.isEmpty()) {
        qCWarning(logCore).noquote() << "the settings file" << local << "could not be written:" << error;
        return false;
    }
    qCInfo(logCore).noquote() << "the settings file" << local
                              << "was missing: written with every key at its default";
    return true;
}

void SettingsFileAtStart::tell(const QString& programSettings)
{
    const QString read = localOf(SettingsFile::editionIni());
    qCInfo(logCore).noquote() << "settings file:" << read;
    const QString other = localOf(SettingsFile::programFolderIni());
    if (other.isEmpty() || other == read || !QFileInfo::exists(other)) return;
    QStringList strays;
    try {
        const ProfileFile copy = ProfileFile::load(programSettings);
        for (std::span<const SettingRow> rows : newRooms())
            for (const SettingRow& row : rows) {
                QString value;
                if (copy.getString(QStringLiteral("General"), QString::fromLatin1(row.key), 2, &value) > 0)
                    strays << QString::fromLatin1(row.key);
            }
    } catch (const RuntimeError& e) {
        qCWarning(logCore).noquote() << other << "cannot be read:" << e.number() << e.text();
        return;
    }
    if (strays.isEmpty()) return;
    qCWarning(logCore).noquote() << strays.join(QStringLiteral(", "))
                                 << (strays.size() == 1 ? "stands" : "stand") << "in" << other
                                 << "but the program reads" << (strays.size() == 1 ? "it" : "them") << "from"
                                 << read;
}
