#include "SettingsFallback.h"

#include "SettingsSecrets.h"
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

// The file's bytes, or none when it cannot be read or is larger than `limit`.
std::optional<QByteArray> contentOf(const QString& local, qint64 limit = BoundedRead::SettingsLimit)
{
    QFile file(local);
    if (!file.open(QIODevice::ReadOnly) || file.size() > limit) return std::nullopt;
    return file.readAll();
}

bool holdsControlCharacter(const QString& line)
{
    return std::any_of(line.cbegin(), line.cend(),
        [](QChar c) { return (c < u' ' && c != u'\t' && c != u'\r') || c == u'\x7F'; });
}

// Whether `bytes` are a settings file as an editor leaves one: text, with a key in a section.
bool whole(const QByteArray& bytes)
{
    const QStringList lines = ProfileText::decode(bytes).lines;
    if (std::any_of(lines.cbegin(), lines.cend(), holdsControlCharacter)) return false;
    bool inSection = false;
    for (const QString& line : lines) {
        const QString text = line.trimmed();
        if (text.startsWith(u'['))
            inSection = true;
        else if (inSection && text.indexOf(u'=') > 0)
            return true;
    }
    return false;
}

// `bytes` with every secret in them sealed: what a copy beside the file holds.
QByteArray sealed(const QByteArray& bytes)
{
    ProfileText text = ProfileText::decode(bytes);
    return SettingsSecrets::sealLines(text.lines) ? text.encode() : bytes;
}

// The settings may hold a hashed code or password: every file written here is the program's alone.
QString writeOwnerOnly(const QString& local, const QByteArray& bytes)
{
    FileBeside file(local);
    file.setOwnerOnly();
    if (file.write(bytes) && file.finish() && file.renameOver()) return {};
    return file.error();
}

void keepAsLastGood(const QString& kept, const QByteArray& bytes)
{
    const QByteArray copy = sealed(bytes);
    if (contentOf(kept) == copy) return;
    const QString error = writeOwnerOnly(kept, copy);
    if (!error.isEmpty()) qCWarning(logCore).noquote() << "the copy of the settings is not kept:" << error;
}

// Keeps the damaged file beside it, its secrets sealed; the copy's local path,
// empty when it could not be kept. One larger than any list the program reads
// is copied as it stands.
QString keepDamaged(const QString& local)
{
    const std::optional<QByteArray> bytes = contentOf(local, BoundedRead::TextListLimit);
    return bytes ? DamagedFile::keepCopy(local, sealed(*bytes)) : DamagedFile::keepCopy(local);
}

// What still reads of a file too large for a settings file: the lines of its
// first megabyte that are text (the last one, which may be cut, not).
QByteArray readablePart(const QString& local)
{
    QFile file(local);
    if (!file.open(QIODevice::ReadOnly)) return {};
    ProfileText text = ProfileText::decode(file.read(BoundedRead::SettingsLimit));
    if (!text.lines.isEmpty()) text.lines.removeLast();
    text.lines.removeIf(holdsControlCharacter);
    return text.lines.isEmpty() ? QByteArray() : text.encode();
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
        if (bytes && whole(*bytes)) {
            keepAsLastGood(m_kept, *bytes);
            return;
        }
        const std::optional<QByteArray> good = contentOf(m_kept);
        if (good && whole(*good)) {
            putBack(*good);
        } else if (bytes) {
            // Read as it is: its readable keys count.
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

    void putBack(const QByteArray& good) const
    {
        const QString damaged = keepDamaged(m_local);
        const QString error = damaged.isEmpty() ? QStringLiteral("the damaged file cannot be kept")
                                                : writeOwnerOnly(m_local, good);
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
        const QString damaged = keepDamaged(m_local);
        const bool replaced = !damaged.isEmpty()
            && (readable.isEmpty() ? QFile::remove(m_local) : writeOwnerOnly(m_local, readable).isEmpty());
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
