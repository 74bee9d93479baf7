#pragma once

#include <QString>
#include <array>
#include <optional>

// A painted banner is kept as two files of one base name in the images
// folder: <name>.bmp, the finished picture, and <name>.raw, the project the
// painter paints it from again: ten 1010-byte slots, each starting with one
// 510-byte record. Record 1 holds the background, records 2 to 10 the nine
// text layers in drawing order.
namespace PainterRecord {

constexpr int SlotLength = 1010;
constexpr int RecordLength = 510;
constexpr int LayerCount = 9;

// Background modes as record 1 stores them; a pattern n is PatternBase + n.
constexpr qint16 TopToBottom = 1;
constexpr qint16 LeftToRight = 2;
constexpr qint16 PatternBase = 100;

struct Layer {
    QString Text;
    QString FontName = QStringLiteral("Arial");
    qint32 Color = 0; // 0x00BBGGRR
    qint16 FontSize = 18;
    qint16 Bold = 0;
    qint16 Italic = 0;
    qint16 X = 0;
    qint16 Y = 0;
};

struct Project {
    qint32 Colour1 = 255; // gradient start, red
    qint32 Colour2 = 65535; // gradient end, yellow
    qint16 BackgroundMode = TopToBottom;
    std::array<Layer, LayerCount> Layers;
};

// "<DataFolder>\images\<name>" with the extension (".raw", ".bmp").
QString pathOf(const QString& name, const QString& extension);

// Replaces the project file with all ten slots, through a temporary file in
// its folder; a failed write raises error 75 (76 for a missing folder) and
// leaves the old file as it was.
void write(const QString& path, const Project& project);

// The project, or nothing when the file is missing or its length in slots,
// rounded half to even, is 0 (505 bytes or less). Missing records read as
// zeros; texts come back without surrounding blanks.
std::optional<Project> read(const QString& path);

}
