/*
 * Stores a painter project as fixed-length records and reads it back. Background and text layers
 * share one record layout, so the background borrows fields named for a layer. write() builds the
 * background record first and then the layers, and replaces the whole file; read() takes them from
 * the same record numbers.
 */
#include "PainterRecord.h"

#include "core/AppGlobals.h"
#include "platform/RecordFile.h"
#include "platform/VbValue.h"
#include "platform/WinPath.h"

#include <QList>

namespace PainterRecord {

namespace {

// The fields take 200 + 200 + 100 + 5 x 2 = 510 bytes of the slot. Their order is the file format,
// and `layout` must come first because the fields are requested from it.
struct Layout {
    RecordLayout layout { SlotLength };
    RecordField Text = layout.text(200);
    RecordField FontName = layout.text(200);
    RecordField Color = layout.text(100);
    RecordField FontSize = layout.int16();
    RecordField Bold = layout.int16();
    RecordField Italic = layout.int16();
    RecordField X = layout.int16();
    RecordField Y = layout.int16();
};

const Layout& fields()
{
    static const Layout layout;
    return layout;
}

// A colour as its decimal text holds it; a text that is no number reads 0.
qint32 colourOf(const QString& text)
{
    // Blanks are removed from the whole text before it is read as a number, and the limits passed
    // are those of the qint32 it is cast to.
    return qint32(Vb::wholeWithin(QString(text).remove(u' '), INT32_MIN, INT32_MAX));
}

}

QString pathOf(const QString& name, const QString& extension)
{
    return App.DataFolder + QStringLiteral("\\images\\") + name + extension;
}

void write(const QString& path, const Project& project)
{
    const Layout& f = fields();
    QList<Record> records;
    Record background(f.layout);
    // Record 1 carries the first colour in Text, the second in FontName and the mode in FontSize.
    // With the default project that is "255", "65535" and 1; pattern 3 would store 103. read()
    // must use the same fields.
    background.setText(f.Text, QString::number(project.Colour1));
    background.setText(f.FontName, QString::number(project.Colour2));
    background.setInt16(f.FontSize, project.BackgroundMode);
    records.append(background);
    // The array order becomes the record order, and so the drawing order after reading.
    for (const Layer& layer : project.Layers) {
        Record record(f.layout);
        record.setText(f.Text, layer.Text);
        record.setText(f.FontName, layer.FontName);
        record.setText(f.Color, QString::number(layer.Color));
        record.setInt16(f.FontSize, layer.FontSize);
        record.setInt16(f.Bold, layer.Bold);
        record.setInt16(f.Italic, layer.Italic);
        record.setInt16(f.X, layer.X);
        record.setInt16(f.Y, layer.Y);
        records.append(record);
    }
    RecordFile::rewrite(path, SlotLength, records);
}

std::optional<Project> read(const QString& path)
{
    // Opening creates a missing file; a picture without project must stay without one.
    if (!WinPath::fileExists(path)) return std::nullopt;
    RecordFile file(path, SlotLength);
    if (file.count(RecordFile::Count::RoundHalfEven) == 0) return std::nullopt;

    const Layout& f = fields();
    Project project;
    for (int i = 0; i < LayerCount; ++i) {
        // Records count from 1 and record 1 is the background, so layer 0 comes from record 2 and
        // layer 8 from record 10.
        const Record record = file.read(i + 2);
        Layer& layer = project.Layers[size_t(i)];
        // Blanks typed at the start or end of a layer's text do not survive saving and reading, as
        // text() returns it without them.
        layer.Text = record.text(f.Text);
        layer.FontName = record.text(f.FontName);
        layer.Color = colourOf(record.text(f.Color));
        layer.FontSize = record.int16(f.FontSize);
        layer.Bold = record.int16(f.Bold);
        layer.Italic = record.int16(f.Italic);
        layer.X = record.int16(f.X);
        layer.Y = record.int16(f.Y);
    }
    const Record background = file.read(1);
    project.Colour1 = colourOf(background.text(f.Text));
    project.Colour2 = colourOf(background.text(f.FontName));
    // The mode is returned as stored; telling 1, 2 and 100 + n apart is left to the caller.
    project.BackgroundMode = background.int16(f.FontSize);
    return project;
}

}
