#include "SettingRow.h"

#include "AppGlobals.h"
#include "platform/ProfileFile.h"
#include "platform/RuntimeError.h"
#include "platform/VbValue.h"

#include <QHash>
#include <QRegularExpression>

namespace {

// A buffer as a Windows call leaves it: NULs become blanks, blanks trimmed.
QString cleanBuffer(QString text) { return text.replace(QChar(0), QChar(u' ')).trimmed(); }

// A text converted as a whole: a number with optional blanks around it, or error 13.
double wholeNumber(const QString& text)
{
    static const QRegularExpression number(QStringLiteral(
        "^\\s*([+-]?(\\d+\\.?\\d*|\\.\\d+)([EeDd][+-]?\\d+)?|&[Hh][0-9A-Fa-f]+|&[Oo][0-7]+)\\s*$"));
    if (!number.match(text).hasMatch()) raiseError(Err::TypeMismatch);
    return Vb::Val(text);
}

template <class... F> struct Overloaded : F... {
    using F::operator()...;
};
// Clang 14 deduces no aggregate's arguments by itself.
template <class... F> Overloaded(F...) -> Overloaded<F...>;
}

struct KeyReader::Files {
    QHash<QString, ProfileFile> byPath;
};

KeyReader::KeyReader()
    : m_files(std::make_unique<Files>())
{
}
KeyReader::~KeyReader() = default;

void KeyReader::use(const QString& path, ProfileFile file) { m_files->byPath.insert(path, std::move(file)); }

bool KeyReader::read(const SettingRow& row, const QString& path)
{
    auto file = m_files->byPath.find(path);
    if (file == m_files->byPath.end()) file = m_files->byPath.insert(path, ProfileFile::load(path));
    QString value;
    const int count
        = file->getString(QStringLiteral("General"), QString::fromLatin1(row.key), row.buffer, &value);
    if (count == 0) return false;

    switch (row.read.kind) {
    case ReadKind::Text:
        *std::get<QString*>(row.field) = cleanBuffer(value);
        break;
    case ReadKind::Number:
        storeNumber(row.field, Vb::Val(cleanBuffer(value)));
        break;
    case ReadKind::Whole:
        storeNumber(row.field, wholeNumber(cleanBuffer(value)));
        break;
    case ReadKind::FirstN: {
        // The buffer holds the value, a NUL, then the blanks it was filled with.
        QString buffer = value;
        if (buffer.size() < row.buffer) buffer += QChar(0);
        storeNumber(row.field, Vb::Val(buffer.left(row.read.n)));
        break;
    }
    }
    return true;
}

void storeNumber(const SettingField& field, double value)
{
    std::visit(Overloaded {
                   [&](quint8* f) { *f = Vb::toByte(value); },
                   [&](qint16* f) { *f = Vb::toInteger(value); },
                   [&](qint32* f) { *f = Vb::toLong(value); },
                   [&](double* f) { *f = value; },
                   [&](QString* f) { *f = Vb::Str(value).trimmed(); },
               },
        field);
}

double numberOf(const SettingField& field)
{
    return std::visit(Overloaded {
                          [](QString*) { return 0.0; },
                          [](auto* f) { return double(*f); },
                      },
        field);
}

void applyRule(const SettingRow& row, bool yielded, const std::function<void(const RuntimeError&)>& onError)
{
    const Rule& rule = row.rule;
    switch (rule.kind) {
    case Rule::None:
        break;
    case Rule::ZeroTo:
        if (numberOf(row.field) == 0) storeNumber(row.field, rule.number);
        break;
    case Rule::AtMostZeroTo:
        if (numberOf(row.field) <= 0) storeNumber(row.field, rule.number);
        break;
    case Rule::BelowOneTo:
        if (numberOf(row.field) < 1) storeNumber(row.field, rule.number);
        break;
    case Rule::EmptyTo: {
        QString* text = std::get<QString*>(row.field);
        if (text->isEmpty()) *text = QString::fromLatin1(rule.text);
        break;
    }
    case Rule::NothingReadTo:
        if (!yielded) storeNumber(row.field, rule.number);
        break;
    case Rule::CopyTo:
        storeNumber(rule.target, numberOf(row.field));
        break;
    case Rule::Custom: {
        RuleContext context { row, yielded, onError };
        rule.custom(context);
        break;
    }
    }
}

void readRows(std::span<const SettingRow> rows, const QString& path, KeyReader& reader,
    const std::function<void(const RuntimeError&)>& onError)
{
    const bool newsEdition = App.EditionNews == 1 || App.EditionNewsPro == 1;
    for (const SettingRow& row : rows) {
        if (row.newsEditionsOnly && !newsEdition) continue;
        bool yielded = false;
        try {
            yielded = reader.read(
                row, row.dataFile ? App.DataFolder + u'\\' + QLatin1String(row.dataFile) : path);
        } catch (const RuntimeError& e) {
            onError(e);
        }
        try {
            applyRule(row, yielded, onError);
        } catch (const RuntimeError& e) {
            onError(e);
        }
    }
}
