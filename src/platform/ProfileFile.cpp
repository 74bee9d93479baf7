#include "ProfileFile.h"

#include "BoundedRead.h"
#include "DamagedFile.h"
#include "FileBeside.h"
#include "Log.h"
#include "PlainFile.h"
#include "ProfileText.h"
#include "SecretCode.h"
#include "WinPath.h"

#include <QFile>
#include <QStringList>
#include <algorithm>

namespace {

bool holdsSecret(const QStringList& lines)
{
    for (const QString& line : lines) {
        const qsizetype equals = line.indexOf(u'=');
        if (equals > 0 && line.contains(u'$') && SecretCode::isHash(line.mid(equals + 1).trimmed()))
            return true;
    }
    return false;
}

QString nameKey(const QString& name) { return name.trimmed().toLower(); }

bool holdsControlCharacter(const QString& line)
{
    return std::any_of(line.cbegin(), line.cend(), [](QChar c) { return c < u' ' && c != u'\t'; });
}

// The section name of a "[name]" line, or a null string for any other line.
// A line of random bytes that happens to start with "[" is no section: the
// keys after it in a damaged file still count.
QString sectionOf(const QString& line)
{
    const QString trimmed = line.trimmed();
    if (!trimmed.startsWith(u'[') || holdsControlCharacter(trimmed)) return {};
    const qsizetype end = trimmed.indexOf(u']');
    return end < 0 ? trimmed.mid(1).trimmed() : trimmed.mid(1, end - 1).trimmed();
}

QString localPath(const QString& path)
{
    const QChar drive = WinPath::driveOf(path);
    if (!drive.isNull() && !WinPath::driveMapped(drive)) return {};
    return WinPath::toLocal(path);
}

ProfileText readText(const QString& local, const QString& path)
{
    QFile file(local);
    if (local.isEmpty()) return {};
    QString fault;
    if (!PlainFile::open(file, QIODevice::ReadOnly, &fault)) {
        // Read as a missing file, as Windows does, but not without a word.
        if (file.exists())
            DamagedFile::report(logPlatform(), path, QStringLiteral("cannot be read: ") + fault);
        return {};
    }
    return ProfileText::decode(BoundedRead::readAll(file, path, BoundedRead::SettingsLimit));
}

// Sets `key` of `section` in the file's lines as one private-profile write does.
void setKey(QStringList& lines, const QString& section, const QString& key, const QString& value)
{
    qsizetype sectionLine = -1;
    for (qsizetype i = 0; i < lines.size() && sectionLine < 0; ++i) {
        const QString name = sectionOf(lines[i]);
        if (!name.isNull() && nameKey(name) == nameKey(section)) sectionLine = i;
    }

    if (sectionLine < 0) {
        lines << u'[' + section + u']' << key + u'=' + value;
        return;
    }
    qsizetype insertAt = sectionLine + 1;
    for (qsizetype i = sectionLine + 1; i < lines.size() && sectionOf(lines[i]).isNull(); ++i) {
        const qsizetype eq = lines[i].indexOf(u'=');
        if (eq >= 0 && nameKey(lines[i].left(eq)) == nameKey(key)) {
            lines[i] = lines[i].left(eq).trimmed() + u'=' + value;
            return;
        }
        if (!lines[i].trimmed().isEmpty()) insertAt = i + 1;
    }
    lines.insert(insertAt, key + u'=' + value);
}

}

ProfileFile ProfileFile::load(const QString& path)
{
    ProfileFile profile;
    QHash<QString, QString>* current = nullptr;
    for (const QString& line : readText(localPath(path), path).lines) {
        const QString section = sectionOf(line);
        if (!section.isNull()) {
            const QString name = nameKey(section);
            // A repeated section is not looked at: the first one answers.
            current = profile.m_sections.contains(name) ? nullptr : &profile.m_sections[name];
            continue;
        }
        const qsizetype eq = line.indexOf(u'=');
        // A line that starts with ";" is a comment, a key put out of use among them.
        if (!current || eq < 0 || line.trimmed().startsWith(u';')) continue;
        const QString key = nameKey(line.left(eq));
        if (!current->contains(key)) current->insert(key, line.mid(eq + 1).trimmed());
    }
    return profile;
}

int ProfileFile::getString(const QString& section, const QString& key, int bufferSize, QString* value) const
{
    const auto s = m_sections.constFind(nameKey(section));
    if (s == m_sections.cend()) return 0;
    const auto k = s->constFind(nameKey(key));
    if (k == s->cend() || k->isEmpty() || bufferSize < 2) return 0;
    *value = k->left(bufferSize - 1);
    return int(value->size());
}

int ProfileFile::getString(
    const QString& path, const QString& section, const QString& key, int bufferSize, QString* value)
{
    return load(path).getString(section, key, bufferSize, value);
}

bool ProfileFile::writeString(
    const QString& path, const QString& section, const QString& key, const QString& value)
{
    return writeStrings(path, section, { { key, value } });
}

bool ProfileFile::writeStrings(
    const QString& path, const QString& section, const QList<std::pair<QString, QString>>& keyValues)
{
    const QString local = localPath(path);
    if (local.isEmpty()) return false;
    ProfileText text = readText(local, path);
    for (const auto& [key, value] : keyValues)
        setKey(text.lines, section, key, value);

    FileBeside file(local);
    // A file that holds a hashed code or password is its owner's alone, from the moment it exists.
    if (holdsSecret(text.lines)) file.setOwnerOnly();
    // A full drive leaves the old file as it was.
    if (file.write(text.encode()) && file.finish() && file.renameOver()) return true;
    qCWarning(logPlatform).noquote() << "file write failed:" << file.error();
    return false;
}
