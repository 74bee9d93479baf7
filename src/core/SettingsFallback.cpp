#include "SettingsFallback.h"

#include "SettingsCopies.h"
#include "platform/BoundedRead.h"
#include "platform/DamagedFile.h"
#include "platform/FileBeside.h"
#include "platform/Log.h"
#include "platform/MessageSink.h"
#include "platform/ProfileText.h"
#include "platform/WinPath.h"

#include <QFile>
#include <algorithm>
#include <optional>

namespace {

// What replaces a file too large for a settings file stays this far below
// the bound, so that the keys the program saves into it later still fit.
constexpr qsizetype ReplacementLimit = BoundedRead::SettingsLimit - (qsizetype(64) << 10);

// The file's bytes, or none when it cannot be read or is larger than a settings file.
std::optional<QByteArray> contentOf(const QString& local)
{
    QFile file(local);
    if (!file.open(QIODevice::ReadOnly) || file.size() > BoundedRead::SettingsLimit) return std::nullopt;
    return file.readAll();
}

bool holdsControlCharacter(const QString& line)
{
    return std::any_of(line.cbegin(), line.cend(),
        [](QChar c) { return (c < u' ' && c != u'\t' && c != u'\r') || c == u'\x7F'; });
}

// Whether `bytes` are a settings file as an editor leaves one: text, every
// line ended, with a key in a section.
bool whole(const QByteArray& bytes)
{
    const ProfileText text = ProfileText::decode(bytes);
    if (ProfileText::wholeLinesLength(bytes, text.encoding) != bytes.size()) return false;
    if (std::any_of(text.lines.cbegin(), text.lines.cend(), holdsControlCharacter)) return false;
    bool inSection = false;
    for (const QString& line : text.lines) {
        const QString trimmed = line.trimmed();
        if (trimmed.startsWith(u'['))
            inSection = true;
        else if (inSection && trimmed.indexOf(u'=') > 0)
            return true;
    }
    return false;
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
    if (!file.open(QIODevice::ReadOnly)) return {};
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

    void run()
    {
        if (!QFile::exists(m_local)) return;
        const std::optional<QByteArray> bytes = contentOf(m_local);
        const std::optional<QByteArray> kept = contentOf(m_kept);
        const bool keptWhole = kept && whole(*kept);
        if (bytes && whole(*bytes) && !(keptWhole && cutShortOf(*bytes, *kept))) {
            keepAsLastGood(sealInPlace(*bytes));
        } else if (keptWhole) {
            putBack(*kept);
        } else if (bytes) {
            // Read as it is: its readable keys count.
            sealInPlace(*bytes);
            tell(Defaults, {});
            DamagedFile::report(logCore(), m_path, QStringLiteral("no copy that read whole to replace it"));
        } else {
            setAside();
        }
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
        if (contentOf(m_kept) == copy) return;
        const QString error = FileBeside::replaceOwnerOnly(m_kept, copy);
        if (!error.isEmpty())
            qCWarning(logCore).noquote() << "the copy of the settings is not kept:" << error;
    }

    void putBack(const QByteArray& good) const
    {
        const QString damaged = SettingsCopies::keepDamaged(m_local);
        const QString error = damaged.isEmpty()
            ? QStringLiteral("the damaged file cannot be kept")
            : FileBeside::replaceOwnerOnly(m_local, SettingsCopies::sealed(good));
        if (!error.isEmpty()) {
            tell(Defaults, damaged);
            DamagedFile::report(logCore(), m_path,
                QStringLiteral("not replaced by ") + m_kept + QStringLiteral(": ") + error);
            return;
        }
        tell(LastGood, damaged);
        DamagedFile::report(logCore(), m_path,
            QStringLiteral("replaced by the last copy that read whole, ") + m_kept
                + QStringLiteral("; the damaged file is kept as ") + damaged);
    }

    // Too large to read: set aside all the same, so that the editors can save
    // their settings again, and what still reads of it takes its place.
    void setAside() const
    {
        const QByteArray readable = readablePart(m_local);
        const QString damaged = SettingsCopies::keepDamaged(m_local);
        const bool replaced = !damaged.isEmpty()
            && (readable.isEmpty() ? QFile::remove(m_local)
                                   : FileBeside::replaceOwnerOnly(m_local, readable).isEmpty());
        tell(Defaults, replaced ? damaged : QString());
        QString fault = QStringLiteral("no copy that read whole to replace it; ");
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

void SettingsFallback::check(const QString& path)
{
    const QChar drive = WinPath::driveOf(path);
    if (!drive.isNull() && !WinPath::driveMapped(drive)) return;
    Check(path).run();
}
