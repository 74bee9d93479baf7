#include "SettingsFallback.h"

#include "SettingsCopies.h"
#include "platform/BoundedRead.h"
#include "platform/DamagedFile.h"
#include "platform/FileBeside.h"
#include "platform/Log.h"
#include "platform/MessageSink.h"
#include "platform/PlainFile.h"
#include "platform/ProfileText.h"
#include "platform/WinPath.h"

#include <QFile>
#include <algorithm>
#include <optional>
#include <sys/stat.h>

namespace {

// What replaces a file too large for a settings file stays this far below
// the bound, so that the keys the program saves into it later still fit.
constexpr qsizetype ReplacementLimit = BoundedRead::SettingsLimit - (qsizetype(64) << 10);

// What stands at a settings file's name.
struct Content {
    std::optional<QByteArray> bytes; // none when it cannot be read or is larger than a settings file
    QString plant; // what stands there in the place of a plain file
};

Content contentOf(const QString& local)
{
    Content content;
    QFile file(local);
    QString why;
    const PlainFile::Outcome outcome = PlainFile::tryOpen(file, QIODevice::ReadOnly, why);
    if (outcome == PlainFile::Outcome::Planted) content.plant = why;
    if (outcome != PlainFile::Outcome::Opened || file.size() > BoundedRead::SettingsLimit) return content;
    const QByteArray bytes = file.read(BoundedRead::SettingsLimit + 1);
    if (bytes.size() <= BoundedRead::SettingsLimit && file.error() == QFileDevice::NoError)
        content.bytes = bytes;
    return content;
}

// Whatever stands at the name counts, a link leading nowhere too.
bool taken(const QString& local)
{
    struct stat info { };
    return ::lstat(QFile::encodeName(local).constData(), &info) == 0;
}

bool holdsControlCharacter(const QString& line)
{
    return std::any_of(line.cbegin(), line.cend(),
        [](QChar c) { return (c < u' ' && c != u'\t' && c != u'\r') || c == u'\x7F'; });
}

// Whether `bytes` are a settings file as an editor leaves one: text, every
// line ended, no key outside a section. A file of no key yet (a new one) is one.
bool whole(const QByteArray& bytes)
{
    const ProfileText text = ProfileText::decode(bytes);
    if (ProfileText::wholeLinesLength(bytes, text.encoding) != bytes.size()) return false;
    if (std::any_of(text.lines.cbegin(), text.lines.cend(), holdsControlCharacter)) return false;
    const auto section = std::find_if(text.lines.cbegin(), text.lines.cend(),
        [](const QString& line) { return line.trimmed().startsWith(u'['); });
    return std::none_of(text.lines.cbegin(), section, [](const QString& line) {
        const QString trimmed = line.trimmed();
        return !trimmed.startsWith(u';') && trimmed.indexOf(u'=') > 0;
    });
}

// Whether `bytes` are the first lines of the copy `kept` and fewer, what is
// missing holding more than blank lines: a file cut at a line's end.
bool cutShortOf(const QByteArray& bytes, const QByteArray& kept)
{
    const QStringList lines = ProfileText::decode(bytes).lines;
    const QStringList keptLines = ProfileText::decode(kept).lines;
    if (lines.size() >= keptLines.size() || !std::equal(lines.cbegin(), lines.cend(), keptLines.cbegin()))
        return false;
    return std::any_of(keptLines.cbegin() + lines.size(), keptLines.cend(),
        [](const QString& line) { return !line.trimmed().isEmpty(); });
}

// What still reads of a file too large for a settings file: the whole lines
// of its first megabyte that are text, sealed, as many as fit in ReplacementLimit.
QByteArray readablePart(const QString& local)
{
    QFile file(local);
    QString why;
    if (PlainFile::tryOpen(file, QIODevice::ReadOnly, why) != PlainFile::Outcome::Opened) return {};
    const QByteArray start = file.read(BoundedRead::SettingsLimit);
    const ProfileText::Encoding encoding = ProfileText::encodingOf(start);
    ProfileText text = ProfileText::decode(start.first(ProfileText::wholeLinesLength(start, encoding)));
    text.lines.removeIf(holdsControlCharacter);
    if (text.lines.isEmpty()) return {};
    const QByteArray bytes = SettingsCopies::sealed(text.encode());
    return bytes.first(ProfileText::wholeLinesLength(
        QByteArrayView(bytes).first(std::min(bytes.size(), ReplacementLimit)), text.encoding));
}

class Check {
public:
    explicit Check(const QString& path)
        : m_path(path)
        , m_local(WinPath::toLocal(path))
        , m_kept(m_local + QStringLiteral(".lastgood"))
    {
    }

    QString run()
    {
        if (!taken(m_local)) return m_path;
        const Content file = contentOf(m_local);
        const Content kept = contentOf(m_kept);
        const bool keptWhole = kept.bytes && whole(*kept.bytes);
        if (file.bytes && whole(*file.bytes) && !(keptWhole && cutShortOf(*file.bytes, *kept.bytes))) {
            keepAsLastGood(sealInPlace(*file.bytes));
        } else if (keptWhole) {
            if (!putBack(*kept.bytes, file.plant)) return named(m_kept);
        } else if (file.bytes) {
            // Read as it is: its readable keys count.
            sealInPlace(*file.bytes);
            tell(Defaults, {});
            DamagedFile::report(logCore(), m_path, QStringLiteral("no copy that read whole to replace it"));
        } else {
            setAside(file.plant);
        }
        return m_path;
    }

private:
    enum Outcome { LastGood, Defaults };

    // The program's name of a file beside this one.
    QString named(const QString& local) const { return m_path + local.mid(m_local.size()); }

    void tell(Outcome outcome, const QString& damaged) const
    {
        QString text = QStringLiteral("The settings file ") + m_path + QStringLiteral(" is damaged: ")
            + (outcome == LastGood
                    ? QStringLiteral("the last settings that loaded whole are used again.")
                    : QStringLiteral("settings that cannot be read from it take their defaults."));
        if (!damaged.isEmpty())
            text += QStringLiteral(" The damaged file is kept as ") + named(damaged) + u'.';
        MessageSink::show(text);
    }

    // A secret written in the clear by hand is sealed in the file itself;
    // the file's bytes as they are now.
    QByteArray sealInPlace(const QByteArray& bytes) const
    {
        const QByteArray sealed = SettingsCopies::sealed(bytes);
        if (sealed == bytes) return bytes;
        const QString error = FileBeside::replaceOwnerOnly(m_local, sealed);
        if (error.isEmpty()) return sealed;
        qCWarning(logCore).noquote() << "the secrets of" << m_path << "are not sealed:" << error;
        return bytes;
    }

    void keepAsLastGood(const QByteArray& bytes) const
    {
        const QByteArray copy = SettingsCopies::sealed(bytes);
        if (contentOf(m_kept).bytes == copy) return;
        const QString error = FileBeside::replaceOwnerOnly(m_kept, copy);
        if (!error.isEmpty())
            qCWarning(logCore).noquote() << "the copy of the settings is not kept:" << error;
    }

    // The copy takes the damaged file's place; false when it cannot, and the
    // settings are read from the copy itself.
    bool putBack(const QByteArray& good, const QString& plant) const
    {
        const QString damaged = SettingsCopies::keepDamaged(m_local);
        const QString error = damaged.isEmpty()
            ? QStringLiteral("the damaged file cannot be set aside")
            : FileBeside::replaceOwnerOnly(m_local, SettingsCopies::sealed(good));
        const QString found = plant.isEmpty() ? QString() : plant + QStringLiteral(" in its place; ");
        if (!error.isEmpty()) {
            tell(LastGood, damaged);
            DamagedFile::report(logCore(), m_path,
                found + QStringLiteral("not replaced by ") + m_kept + QStringLiteral(": ") + error
                    + QStringLiteral("; the settings are read from the copy"));
            return false;
        }
        tell(LastGood, damaged);
        DamagedFile::report(logCore(), m_path,
            found + QStringLiteral("replaced by the last copy that read whole, ") + m_kept
                + QStringLiteral("; the damaged file is kept as ") + damaged);
        return true;
    }

    // Too large to read, or no file at all: set aside all the same, so that
    // the editors can save their settings again, and what still reads of it
    // takes its place.
    void setAside(const QString& plant) const
    {
        const QByteArray readable = plant.isEmpty() ? readablePart(m_local) : QByteArray();
        const QString damaged = SettingsCopies::keepDamaged(m_local);
        const bool replaced = !damaged.isEmpty()
            && (readable.isEmpty() || FileBeside::replaceOwnerOnly(m_local, readable).isEmpty());
        tell(Defaults, replaced ? damaged : QString());
        QString fault = plant.isEmpty() ? QString() : plant + QStringLiteral(" in its place; ");
        fault += QStringLiteral("no copy that read whole to replace it; ");
        if (!replaced)
            fault += QStringLiteral("it cannot be set aside");
        else if (readable.isEmpty())
            fault += QStringLiteral("it is kept as ") + damaged;
        else
            fault += QStringLiteral("it is kept as ") + damaged
                + QStringLiteral(" and its readable lines take its place");
        DamagedFile::report(logCore(), m_path, fault);
    }

    const QString m_path;
    const QString m_local;
    const QString m_kept;
};

}

QString SettingsFallback::check(const QString& path)
{
    const QChar drive = WinPath::driveOf(path);
    if (!drive.isNull() && !WinPath::driveMapped(drive)) return path;
    return Check(path).run();
}
