#include "Registry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <QStringList>
#include <vector>

namespace {
struct Entry {
    QString name;
    QString value;
};
struct Section {
    QString path;
    std::vector<Entry> entries;
};
using Store = std::vector<Section>;

QString normalPath(QString section)
{
    section.replace('/', '\\');
    while (section.startsWith('\\'))
        section.remove(0, 1);
    while (section.endsWith('\\'))
        section.chop(1);
    return section;
}

bool same(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// Values are kept on one line each: backslash, CR and LF are escaped.
QString escaped(const QString& value)
{
    QString out;
    for (QChar c : value) {
        if (c == '\\')
            out += "\\\\";
        else if (c == '\n')
            out += "\\n";
        else if (c == '\r')
            out += "\\r";
        else
            out += c;
    }
    return out;
}

QString unescaped(const QString& text)
{
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size()) {
            const QChar next = text[++i];
            out += next == 'n' ? QChar('\n') : next == 'r' ? QChar('\r') : next;
        } else {
            out += text[i];
        }
    }
    return out;
}

Store load()
{
    Store store;
    QFile file(Registry::filePath());
    if (!file.open(QIODevice::ReadOnly)) return store;
    const QStringList lines = QString::fromUtf8(file.readAll()).split('\n');
    for (QString line : lines) {
        line = line.trimmed();
        if (line.startsWith('[') && line.endsWith(']')) {
            store.push_back({ normalPath(line.mid(1, line.size() - 2)), {} });
        } else if (!store.empty() && line.contains('=')) {
            const qsizetype eq = line.indexOf('=');
            store.back().entries.push_back({ line.left(eq).trimmed(), unescaped(line.mid(eq + 1)) });
        }
    }
    return store;
}

void save(const Store& store)
{
    const QString path = Registry::filePath();
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return;
    QString text;
    for (const Section& section : store) {
        if (section.entries.empty()) continue;
        text += '[' + section.path + "]\n";
        for (const Entry& e : section.entries)
            text += e.name + '=' + escaped(e.value) + '\n';
        text += '\n';
    }
    file.write(text.toUtf8());
    file.commit();
}

Section* findSection(Store& store, const QString& section)
{
    const QString path = normalPath(section);
    for (Section& s : store)
        if (same(s.path, path)) return &s;
    return nullptr;
}

Entry* findEntry(Section* section, const QString& name)
{
    if (!section) return nullptr;
    for (Entry& e : section->entries)
        if (same(e.name, name.trimmed())) return &e;
    return nullptr;
}
}

QString Registry::filePath()
{
    const QString overridden = qEnvironmentVariable("PELLIOR_REGISTRY");
    if (!overridden.isEmpty()) return overridden;
    // Follows XDG_CONFIG_HOME, ~/.config by default.
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + "/pellior/registry.ini";
}

QString Registry::get(const QString& section, const QString& name, const QString& fallback)
{
    Store store = load();
    const Entry* entry = findEntry(findSection(store, section), name);
    return entry ? entry->value : fallback;
}

bool Registry::contains(const QString& section, const QString& name)
{
    Store store = load();
    return findEntry(findSection(store, section), name) != nullptr;
}

void Registry::set(const QString& section, const QString& name, const QString& value)
{
    Store store = load();
    Section* s = findSection(store, section);
    if (!s) {
        store.push_back({ normalPath(section), {} });
        s = &store.back();
    }
    if (Entry* e = findEntry(s, name))
        e->value = value;
    else
        s->entries.push_back({ name.trimmed(), value });
    save(store);
}

void Registry::remove(const QString& section, const QString& name)
{
    Store store = load();
    Section* s = findSection(store, section);
    if (!s) return;
    if (name.isEmpty())
        s->entries.clear();
    else
        std::erase_if(s->entries, [&](const Entry& e) { return same(e.name, name.trimmed()); });
    save(store);
}
