#pragma once

#include "platform/ProfileFile.h"

#include <QString>
#include <functional>
#include <memory>
#include <span>
#include <variant>

class RuntimeError;

// The field a settings key loads into; its type is the field type of the key
// (Byte, Integer, Long, Double or text).
using SettingField = std::variant<quint8*, qint16*, qint32*, double*, QString*>;

// How the text read from the file becomes a value. A number read into a text
// field is kept as its decimal text.
struct ReadKind {
    enum Kind {
        Text, // the value as the file holds it
        Number, // its leading numeric value
        FirstN, // the numeric value of the first n characters of the buffer
        Whole, // the whole text must be a number, else error 13
    };
    Kind kind;
    int n = 0;
};

namespace Read {
inline constexpr ReadKind Text { ReadKind::Text };
inline constexpr ReadKind Number { ReadKind::Number };
inline constexpr ReadKind Whole { ReadKind::Whole };
constexpr ReadKind first(int n) { return { ReadKind::FirstN, n }; }
}

struct SettingRow;

// What a rule after the read sees.
struct RuleContext {
    const SettingRow& row;
    bool yielded; // the key gave a value
    // The loader's handler, for errors a rule meets and goes on after.
    const std::function<void(const RuntimeError&)>& onError;
};

// What happens to a field after its key was read, whether or not it gave a value.
struct Rule {
    enum Kind { None, ZeroTo, AtMostZeroTo, BelowOneTo, EmptyTo, NothingReadTo, CopyTo, Custom };
    Kind kind = None;
    double number = 0;
    const char* text = nullptr;
    SettingField target {};
    void (*custom)(RuleContext&) = nullptr;
};

namespace Rules {
constexpr Rule zeroTo(double d) { return { Rule::ZeroTo, d }; }
constexpr Rule atMostZeroTo(double d) { return { Rule::AtMostZeroTo, d }; }
constexpr Rule belowOneTo(double d) { return { Rule::BelowOneTo, d }; }
constexpr Rule emptyTo(const char* t) { return { Rule::EmptyTo, 0, t }; }
// The default only when the key gave nothing (a stored 0 stays 0).
constexpr Rule nothingReadTo(double d) { return { Rule::NothingReadTo, d }; }
// The field's value copied into `target`, range-checked for its type.
inline Rule copyTo(SettingField target) { return { Rule::CopyTo, 0, nullptr, target }; }
constexpr Rule custom(void (*rule)(RuleContext&)) { return { Rule::Custom, 0, nullptr, {}, rule }; }
}

// One key of a settings table: its position in the load order, spelling,
// buffer size N (the value read is at most N - 1 characters), read kind,
// field (which gives the type) and rule after the read.
struct SettingRow {
    int position;
    const char* key;
    int buffer;
    ReadKind read;
    SettingField field;
    Rule rule = {};
    // Read from this file of the data folder instead of the current settings file.
    const char* dataFile = nullptr;
    // Read only in the news and news-pro editions.
    bool newsEditionsOnly = false;
};

// Paths are read at their full length: a folder cut short names another one.
inline constexpr int PathBuffer = ProfileFile::WholeValue;

// Reads the keys of the settings files of one load; each file is parsed once.
class KeyReader {
public:
    KeyReader();
    ~KeyReader();
    // The buffered key read: true when `row`'s key gave a value, which is then
    // converted and stored into the row's field (raising 6 or 13 when it does not fit).
    bool read(const SettingRow& row, const QString& path);
    // The file at `path` as read already: the reads of its keys take it from here.
    void use(const QString& path, ProfileFile file);

private:
    struct Files;
    std::unique_ptr<Files> m_files;
};

// The rule after the read of `row`.
void applyRule(const SettingRow& row, bool yielded, const std::function<void(const RuntimeError&)>& onError);

// Reads `rows` in order from `path` (or their data file), each followed by its
// rule, skipping the news-edition rows in other editions; an error in a read
// or a rule goes to `onError` and the walk goes on.
void readRows(std::span<const SettingRow> rows, const QString& path, KeyReader& reader,
    const std::function<void(const RuntimeError&)>& onError);

// Stores a number into a field of any type (rounded and range-checked, or as text).
void storeNumber(const SettingField& field, double value);
// The numeric value of a field (0 for text).
double numberOf(const SettingField& field);
