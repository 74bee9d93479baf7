#pragma once

#include <QStringList>
#include <optional>

// A Flash movie's text template <DataFolder>\images\templates\<movie name>.tpl:
// slots of 8792 bytes, record 1 the language, records 2..101 the lines 1..100.
// Only each slot's first text field is used; the writer leaves the other
// fields blank or zero.
struct FlashTextTemplate {
    static constexpr int LineCount = 100;

    QString Language;
    QStringList Lines; // LineCount lines, trimmed as read

    // "English" and 100 empty lines: a movie without a template of its own.
    static FlashTextTemplate empty();
};

namespace TemplateRecord {

constexpr int SlotLength = 8792;
constexpr int LineWidth = 200; // longer texts keep their first 200 characters

// File length / 8792, rounded half to even: a last slot that ends right after
// its fields still counts.
int recordCount(qint64 fileLength);

// The template of a file; nullopt for a missing or empty file (no template).
// Lines past the end of a short file read empty.
std::optional<FlashTextTemplate> read(const QString& path);

// Replaces the file whole through a temporary file in its folder: a write
// that fails raises its error and leaves the old file as it was.
void write(const QString& path, const FlashTextTemplate& tpl);

}
