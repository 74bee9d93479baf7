// Long texts on air: a news-line message and a strip-ad text of growing
// length, from the file to the picture handed to the player. Each step runs
// on the output's thread, so it must stay within the frame budget (20 ms)
// however long the file: a text past what a band shows is cut, a file far
// larger than any band text refused.
#include "ads/AdGroupFile.h"
#include "ads/AdsRegistration.h"
#include "ads/StripAdFile.h"
#include "core/AppGlobals.h"
#include "core/Settings.h"
#include "core/StartUp.h"
#include "engine/Links.h"
#include "engine/OverlayLayerTable.h"
#include "engine/frmPlay.h"
#include "news/NewsLines.h"
#include "overlays/OverlaysRegistration.h"
#include "overlays/ScrollBand.h"
#include "media/CadmerDouble.h"

#include "render/BandText.h"
#include "render/RichTextPicture.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// `characters` characters of words as the editors save them, in rich text at `halfPoints`.
QByteArray wordsRtf(qint64 characters, int halfPoints)
{
    const QByteArray sentence = "Council approves the new bridge as rain is expected tonight. ";
    QByteArray words;
    words.reserve(characters + sentence.size());
    while (words.size() < characters)
        words += sentence;
    words.truncate(characters);
    return "{\\rtf1\\ansi{\\fonttbl{\\f0\\fnil Arial;}}{\\colortbl "
           ";\\red255\\green255\\blue255;}\\f0\\cf1\\fs"
        + QByteArray::number(halfPoints) + ' ' + words + "\\par}";
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(path.left(path.lastIndexOf(u'/')));
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
}

struct DataFolder {
    QTemporaryDir drives;

    DataFolder()
    {
        qputenv("PELLIOR_DRIVES", drives.path().toLocal8Bit());
        StartUp::resetShared();
        Links::resetAll();
        App.DataFolder = "C:\\Pellior3";
        App.VideoFrameWidth = 1920;
        App.VideoFrameHeight = 1080;
        FillOverlayLayerTable(overlayLayerTable());
    }
    ~DataFolder()
    {
        Links::resetAll();
        qunsetenv("PELLIOR_DRIVES");
    }
    QString local(const QString& relative) const { return drives.path() + "/C/Pellior3/" + relative; }
};

const std::vector<int64_t> Lengths = { 1000, 16 << 10, 256 << 10, 8 << 20 };

// Pass ends of news line 1 as on air, one each round: `message` ending at
// `endPoint`, then a short one, read, laid out and drawn into the line's
// picture; the picture's width.
int drawNewsLinePassEnds(benchmark::State& state, const QByteArray& message, const QByteArray& endPoint)
{
    DataFolder data;
    writeFile(data.local("Info1/A.RTF"), message);
    writeFile(data.local("Info1/A.txt"), endPoint + "\r\n");
    writeFile(data.local("Info1/B.RTF"), wordsRtf(200, 48));
    writeFile(data.local("Info1/B.txt"), "-3000\r\n");
    NewsSettings& s = Settings.news;
    s.InfoLine1show = 1;
    s.InfoLine1Height = 60;
    s.InfoLine1Top = 990;
    s.InfoLine1Speed = 4;
    frmPlay window(std::make_unique<CadmerDouble>(), std::make_unique<CadmerDouble>());
    NewsLines* lines = NewsLines::of(&window);
    lines->RefreshInfoLines();
    for (auto _ : state) {
        lines->RenderInfoLineFile(1, 0);
        static_cast<CadmerDouble&>(window.Cadmer1()).takeCalls();
    }
    return lines->picInfoLine[0].width();
}

// A pass end of news line 1: its message of the given length and a short one.
// The end point is the one a damaged or hand-made file gives: longer than any picture.
void BM_NewsLineLongMessage(benchmark::State& state)
{
    state.counters["picture_width"] = drawNewsLinePassEnds(state, wordsRtf(state.range(0), 48), "-2000000");
}
BENCHMARK(BM_NewsLineLongMessage)->ArgsProduct({ Lengths })->Unit(benchmark::kMillisecond);

// A strip ad's start, from the band asking for it to its layer calls, with a
// text of the given length whose end point lies past any picture.
void BM_StripAdLongText(benchmark::State& state)
{
    DataFolder data;
    Settings.scroll.ShowCrawlers = 1;
    Settings.scroll.ScrollFileForSession = "Bench.sc";
    Settings.playout.DoNotLogPlintor = 1;
    for (const char* folder : { "images", "scripts", "playLogs" })
        QDir().mkpath(data.local(folder));
    writeFile(data.local("ads/Long.mt"), wordsRtf(state.range(0), 40));
    const QString layout = QStringLiteral("075-0900-02-00000-01920-00100-") + QString(24, u' ')
        + QStringLiteral("0050000000102502500");
    StripAdFile::write(
        "C:\\Pellior3\\ads\\Long.ad", AdRecord { 10, layout.leftJustified(120), -1e9, 0, 1048592 }, {});
    AdGroupEntry entry;
    entry.AdFile = "Long.ad";
    entry.FromDate = "01-Jan-2000";
    entry.ToDate = "31-Dec-2999";
    AdGroupFile::write("C:\\Pellior3\\scripts\\Bench.sc", { entry });
    registerOverlaysAtStartUp();
    registerAdsAtStartUp();
    frmPlay window(std::make_unique<CadmerDouble>(), std::make_unique<CadmerDouble>());
    ScrollBand* band = ScrollBand::of(&window);
    for (auto _ : state) {
        int record = 2;
        band->GotoAdRecordInScriptFile(record);
        static_cast<CadmerDouble&>(window.Cadmer1()).takeCalls();
    }
    state.counters["picture_width"] = band->picRTFPicture.width();
}
BENCHMARK(BM_StripAdLongText)->ArgsProduct({ Lengths })->Unit(benchmark::kMillisecond);


// The worst shapes of a band text up to the band's limit, each one paragraph
// of what makes layout slow: format runs, paragraphs, pictures, fonts.
enum class Shape { Words, Runs, Paragraphs, Pictures, Fonts, BigPicture, ControlWords };

QByteArray shapeRtf(Shape shape)
{
    const qsizetype most = BandText::MostCharacters;
    QByteArray body;
    QByteArray fonts = "{\\f0\\fnil Arial;}";
    switch (shape) {
    case Shape::Words:
        return wordsRtf(most - 1, 48);
    case Shape::Runs:
        for (qsizetype i = 0; i < most; ++i)
            body += i % 2 ? "{\\b a}" : "{\\i\\cf1 b}";
        break;
    case Shape::Paragraphs:
        for (qsizetype i = 0; i < most / 2; ++i)
            body += "p\\par ";
        break;
    case Shape::Pictures: {
        QImage dot(1, 1, QImage::Format_RGB32);
        dot.fill(Qt::red);
        const QByteArray picture = RichText::pictGroup(dot, QSizeF(40, 40)).toLatin1();
        while (body.size() + picture.size() < BandText::MostFileBytes - 200)
            body += picture;
        break;
    }
    case Shape::Fonts:
        for (int f = 1; f < 1000; ++f)
            fonts += "{\\f" + QByteArray::number(f) + "\\fnil Font " + QByteArray::number(f) + ";}";
        for (qsizetype i = 0; i < most; ++i)
            body += "{\\f" + QByteArray::number(i % 1000) + " x}";
        break;
    case Shape::BigPicture: {
        QImage plain(RichText::MostPictureSide, 4096, QImage::Format_RGB32);
        plain.fill(Qt::blue);
        body = RichText::pictGroup(plain, QSizeF(plain.size())).toLatin1();
        break;
    }
    case Shape::ControlWords:
        while (body.size() < BandText::MostFileBytes - 200)
            body += "\\b\\i\\ulnone\\cf1\\fs30\\unknownword12 ";
        body += "text";
        break;
    }
    return "{\\rtf1\\ansi{\\fonttbl" + fonts + "}{\\colortbl ;\\red255\\green255\\blue255;}\\f0\\fs48 " + body
        + "\\par}";
}

// A pass end of news line 1 with a message of the given shape.
void BM_NewsLineTextShape(benchmark::State& state)
{
    const QByteArray rtf = shapeRtf(Shape(state.range(0)));
    drawNewsLinePassEnds(state, rtf, "-4000");
    state.counters["file_KB"] = double(rtf.size()) / 1024;
}
BENCHMARK(BM_NewsLineTextShape)->DenseRange(0, 6)->Unit(benchmark::kMillisecond);

}
