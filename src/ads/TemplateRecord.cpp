#include "TemplateRecord.h"

#include "platform/FileLocation.h"
#include "platform/RecordFile.h"
#include "platform/RecordFileLayout.h"
#include "platform/VbValue.h"
#include "platform/WinPath.h"

#include <QFile>

namespace {

// The slot's fields in storage order; all but LineText are kept for the
// layout's sake and written blank or zero.
struct TemplateLayout {
    RecordLayout layout { TemplateRecord::SlotLength };
    RecordField LineText = layout.text(TemplateRecord::LineWidth);
    QList<RecordField> texts;
    QList<RecordField> integers16;
    QList<RecordField> integers32;

    TemplateLayout()
    {
        for (int i = 0; i < 5; ++i)
            texts << layout.text(200);
        for (int i = 0; i < 6; ++i)
            texts << layout.text(500);
        for (int i = 0; i < 5; ++i)
            integers16 << layout.int16();
        for (int i = 0; i < 5; ++i)
            integers32 << layout.int32();
        for (int i = 0; i < 6; ++i)
            texts << layout.text(30);
    }
};

const TemplateLayout& fields()
{
    static const TemplateLayout f;
    return f;
}

Record slotOf(const QString& lineText)
{
    const TemplateLayout& f = fields();
    Record r(f.layout);
    r.setText(f.LineText, lineText);
    for (const RecordField& field : f.texts)
        r.setText(field, QString());
    return r; // the integers and the rest of the slot stay zero bytes
}

}

FlashTextTemplate FlashTextTemplate::empty()
{
    FlashTextTemplate tpl;
    tpl.Language = QStringLiteral("English");
    for (int n = 0; n < LineCount; ++n)
        tpl.Lines << QString();
    return tpl;
}

namespace TemplateRecord {

int recordCount(qint64 fileLength) { return int(Vb::roundHalfEven(double(fileLength) / SlotLength)); }

std::optional<FlashTextTemplate> read(const QString& path)
{
    if (!WinPath::fileExists(path)) return std::nullopt;
    QFile file(FileLocation::forRead(path));
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    if (recordCount(file.size()) == 0) return std::nullopt;
    // The on-air playout reads it for every Flash graphic: no more than the
    // language and the lines, however long a damaged file is.
    const QByteArray all = file.read(qint64(FlashTextTemplate::LineCount + 1) * SlotLength);

    // Only the first field of each slot is read.
    const RecordField& lineText = fields().LineText;
    auto textOf = [&](int record) {
        const qsizetype at = qsizetype(record - 1) * SlotLength;
        if (at >= all.size()) return QString();
        QByteArray bytes = all.mid(at, LineWidth);
        bytes.append(LineWidth - bytes.size(), '\0');
        return Record::fromBytes(bytes).text(lineText); // the field starts the slot
    };
    FlashTextTemplate tpl;
    tpl.Language = textOf(1);
    for (int n = 1; n <= FlashTextTemplate::LineCount; ++n)
        tpl.Lines << textOf(n + 1);
    return tpl;
}

void write(const QString& path, const FlashTextTemplate& tpl)
{
    QList<Record> records { slotOf(tpl.Language) };
    for (int n = 0; n < FlashTextTemplate::LineCount; ++n)
        records << slotOf(tpl.Lines.value(n));
    RecordFile::rewrite(path, SlotLength, records);
}

}
