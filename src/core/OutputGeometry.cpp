#include "OutputGeometry.h"

#include "core/AppGlobals.h"
#include "platform/VbValue.h"

namespace Geometry {

namespace {

bool hdOutput(Edition::Kind kind) { return kind == Edition::Kind::HD || kind == Edition::Kind::NewsPro; }

bool videoEdition(Edition::Kind kind)
{
    return kind == Edition::Kind::Video || kind == Edition::Kind::Video2;
}

// Editions that never run above 1024 wide.
bool standardDefinitionOnly(Edition::Kind kind)
{
    using Edition::Kind;
    return kind == Kind::Movie || kind == Kind::MoviePlus || kind == Kind::News || kind == Kind::Game;
}

struct WidthRow {
    qint16 width;
    double scaleX;
    double scaleY;
    double frameWidth;
    double frameHeight;
};

// The video frame column holds the HD-output editions' frame; 0 leaves it unset.
constexpr WidthRow widthTable[] = {
    { 720, 0.9, 0.96, 720, 576 },
    { 800, 1.0, 1.0, 0, 0 },
    { 1024, 1.28, 1.28, 0, 0 },
    { 1280, 1.6, 1.2, 1280, 720 },
    { 1920, 2.4, 1.8, 1920, 1080 },
};

}

void fromWidth(AppGlobals& g, Edition::Kind kind, qint16 readWidth)
{
    g.Resolution = readWidth;
    if (g.Resolution == 0) g.Resolution = hdOutput(kind) ? 1280 : 720;
    if (videoEdition(kind)) g.Resolution = 720;
    if (standardDefinitionOnly(kind) && (g.Resolution == 1280 || g.Resolution == 1920)) g.Resolution = 720;

    for (const WidthRow& row : widthTable) {
        if (row.width != g.Resolution) continue;
        g.ScaleX = row.scaleX;
        g.ScaleY = row.scaleY;
        if (hdOutput(kind) && row.frameWidth > 0) {
            g.VideoFrameWidth = row.frameWidth;
            g.VideoFrameHeight = row.frameHeight;
        }
    }
    if (!hdOutput(kind)) {
        g.VideoFrameWidth = 720;
        g.VideoFrameHeight = 576;
    }
    computeOutputSize(g);
}

void computeOutputSize(AppGlobals& g)
{
    // 600 x 0.96 is just below 576 in floating point: round, never truncate.
    g.OutputWidth = Vb::toLong(800 * g.ScaleX);
    g.OutputHeight = Vb::toLong(600 * g.ScaleY);
}

qint16 widthOfText(const QString& text) { return Vb::toInteger(Vb::Val(text.left(4))); }

QString mediaFilePattern(Edition::Kind kind)
{
    if (kind == Edition::Kind::Radio) return QStringLiteral("*.wav;*.mp3").toUpper();
    return QStringLiteral(
        "*.dat;*.mpg;*.avi;*.vob;*.asf;*.wmv;*.mkv;*.m2p;*.ts;*.mp4;*.flv;*.m2ts;*.mt2s;*.mpeg;"
        "*.mov;*.mts")
        .toUpper();
}

QString dataFolder(const Edition::Profile& profile, const QString& drive, const QString& programFolder)
{
    if (profile.dataInProgramFolder) return programFolder;
    if (profile.kind == Edition::Kind::None) return QString();
    return drive + profile.folderText;
}

}
