#include "OverlayPositions.h"

#include "SettingsGroupWrite.h"
#include "core/AppGlobals.h"
#include "core/DebugCheckpoint.h"
#include "core/SettingRow.h"
#include "core/Settings.h"
#include "core/SettingsFile.h"
#include "platform/RuntimeError.h"
#include "platform/VbValue.h"

namespace {

using namespace PositionBox;

enum class Label { Top, Left, MovieWidth, MovieHeight, PipWidth, PipHeight };
enum class File { Edition, Logos };

struct PositionKey {
    const char* key;
    File file;
    int box;
    Label label;
    SettingField field;
};

// The keys in the order SavePositions writes them.
std::array<PositionKey, 37> positionKeys()
{
    PositionSettings& p = Settings.positions;
    LogoSettings& l = Settings.logos;
    const File E = File::Edition, L = File::Logos;
    const Label T = Label::Top, Lf = Label::Left;
    return { {
        { "CLOCKTOP", E, Clock, T, &p.CLOCKTOP },
        { "CLOCKLEFT", E, Clock, Lf, &p.CLOCKLEFT },
        { "WEATHERTOP", E, WeatherBox, T, &p.WEATHERTOP },
        { "WEATHERLEFT", E, WeatherBox, Lf, &p.WEATHERLEFT },
        { "BNEWSTOP", E, BreakingNews, T, &p.BNEWSTOP },
        { "BNEWSLEFT", E, BreakingNews, Lf, &p.BNEWSLEFT },
        { "LogoTop1", L, Logo1, T, &l.LogoTop1 },
        { "LogoLeft1", L, Logo1, Lf, &l.LogoLeft1 },
        { "LogoTop2", L, Logo2, T, &l.LogoTop2 },
        { "LogoLeft2", L, Logo2, Lf, &l.LogoLeft2 },
        { "LogoTop3", L, Logo3, T, &l.LogoTop3 },
        { "LogoLeft3", L, Logo3, Lf, &l.LogoLeft3 },
        { "LogoTop4", L, Logo4, T, &l.LogoTop4 },
        { "LogoLeft4", L, Logo4, Lf, &l.LogoLeft4 },
        { "LogoTop5", L, Watermark, T, &l.LogoTop5 },
        { "LogoLeft5", L, Watermark, Lf, &l.LogoLeft5 },
        { "CAPTIONTOP", E, Captions, T, &p.CAPTIONTOP },
        { "CAPTIONLEFT", E, Captions, Lf, &p.CAPTIONLEFT },
        { "MOVIETOP", E, Movie, T, &p.MOVIETOP },
        { "MOVIELEFT", E, Movie, Lf, &p.MOVIELEFT },
        { "MOVIEWIDTH", E, Movie, Label::MovieWidth, &p.MOVIEWIDTH },
        { "MOVIEHEIGHT", E, Movie, Label::MovieHeight, &p.MOVIEHEIGHT },
        { "WLIVETOP", E, PictureInPicture, T, &p.WLIVETOP },
        { "WLIVELEFT", E, PictureInPicture, Lf, &p.WLIVELEFT },
        { "WLIVEHEIGHT", E, PictureInPicture, Label::PipHeight, &p.WLIVEHEIGHT },
        { "WLIVEWIDTH", E, PictureInPicture, Label::PipWidth, &p.WLIVEWIDTH },
        { "SCORETOP", E, CricketScore, T, &p.SCORETOP },
        { "SCORELEFT", E, CricketScore, Lf, &p.SCORELEFT },
        { "ComingTOP", E, ComingUp, T, &p.ComingTOP },
        { "ComingLEFT", E, ComingUp, Lf, &p.ComingLEFT },
        { "NowBGTop", E, NowBoxBG, T, &p.NowBGTop },
        { "NowBGLeft", E, NowBoxBG, Lf, &p.NowBGLeft },
        { "BackinBGTop", E, BackIn, T, &p.BackinBGTop },
        { "BackinBGLeft", E, BackIn, Lf, &p.BackinBGLeft },
        { "PollBoxTop", E, PollBox, T, &p.PollBoxTop },
        { "PollBoxleft", E, PollBox, Lf, &p.PollBoxleft },
        { "SCALATOP", E, Scala, T, &p.SCALATOP },
    } };
}

QString& labelOf(PositionLabels& labels, const PositionKey& k)
{
    switch (k.label) {
    case Label::Top:
        return labels.top[k.box];
    case Label::Left:
        return labels.left[k.box];
    case Label::MovieWidth:
        return labels.movieWidth;
    case Label::MovieHeight:
        return labels.movieHeight;
    case Label::PipWidth:
        return labels.pipWidth;
    case Label::PipHeight:
        break;
    }
    return labels.pipHeight;
}

// A label that reads 0 takes `text` before it is saved.
void zeroTo(QString& label, const QString& text)
{
    if (OverlayPositions::number(label) == 0) label = text;
}

// Raises error 6 when `value` does not fit `field`.
void checkFits(const SettingField& field, double value)
{
    if (std::holds_alternative<qint16*>(field))
        Vb::toInteger(value);
    else if (std::holds_alternative<qint32*>(field))
        Vb::toLong(value);
}

}

QString PositionBox::caption(int box)
{
    static const char* const captions[Count] = { "NewsLines", "Clock", "Weather Box", "Breaking News",
        "Logo1", "Logo2", "Logo3", "Logo4", "Captions", "Movie", "Scala", "P-I-P", "Cricket Score",
        "Coming Up", "Poll Box", "Watermark", "Now Box Text", "Now Box BG", "BackIn Text", "BackIn" };
    return QString::fromLatin1(captions[box]);
}

PositionLabels::PositionLabels()
{
    top.fill(QStringLiteral("0"));
    left.fill(QStringLiteral("0"));
    movieWidth = movieHeight = pipWidth = pipHeight = QStringLiteral("0");
}

double OverlayPositions::number(const QString& text) { return Vb::Val(text); }

QString OverlayPositions::labelText(float value) { return QString::number(double(value), 'g', 7); }

PositionLabels OverlayPositions::storedLabels()
{
    PositionLabels labels;
    for (const PositionKey& k : positionKeys())
        labelOf(labels, k) = std::holds_alternative<double*>(k.field)
            ? Vb::Str(numberOf(k.field)).trimmed()
            : QString::number(qint64(numberOf(k.field)));
    return labels;
}

QString OverlayPositions::SavePositions(PositionLabels& labels)
{
    zeroTo(labels.movieWidth, QString::number(App.OutputWidth));
    zeroTo(labels.movieHeight, QString::number(App.OutputHeight));
    zeroTo(labels.pipHeight, QStringLiteral("120"));
    zeroTo(labels.pipWidth, QStringLiteral("160"));

    const auto keys = positionKeys();
    for (const PositionKey& k : keys) {
        try {
            checkFits(k.field, number(labelOf(labels, k)));
        } catch (const RuntimeError&) {
            return QStringLiteral("The position %1 of %2 is out of range")
                .arg(labelOf(labels, k), PositionBox::caption(k.box));
        }
    }

    SettingsGroupWrite group;
    const QString logoFile = App.DataFolder + QStringLiteral("\\chlogo.ini");
    for (const PositionKey& k : keys) {
        group.useFile(k.file == File::Logos ? logoFile : SettingsFile::editionIni());
        const QString& label = labelOf(labels, k);
        const double value = number(label);
        // The watermark's place is written as its plain number; every other key as its label reads.
        const bool plain = k.box == Watermark;
        group.write(QString::fromLatin1(k.key), plain ? Vb::Str(value).trimmed() : label,
            [field = k.field, value] { storeNumber(field, value); });
    }
    if (!group.commit()) return group.failureMessage();
    DebugCheckpoint::write(App.DataFolder, Settings.playout.DebugVersion, QStringLiteral("SP-1-SP"));
    return {};
}

OverlayPositions::DefaultLayout OverlayPositions::defaultLayout(
    int resolution, double videoFrameWidth, double videoFrameHeight)
{
    float c = 0, d = 0;
    if (resolution == 720 || resolution == 800 || resolution == 1024) {
        c = 720.0f / 576.0f;
        d = 1;
    } else if (resolution == 1280) {
        c = 1280.0f / 720.0f;
        d = 720.0f / 576.0f;
    } else if (resolution == 1920) {
        c = 1920.0f / 720.0f;
        d = 1080.0f / 576.0f;
    }
    DefaultLayout layout;
    const auto place = [&](int box, float top, std::optional<float> left) {
        layout.places[box] = DefaultPlace { top, left };
    };
    place(NewsLines, 8 * d, 0);
    place(Clock, 60 * d, 240 * c);
    place(WeatherBox, 100 * d, 10);
    place(BreakingNews, 200 * d, 0);
    place(Logo1, 20 * d, 10);
    place(Logo2, 20 * d, 240 * c);
    place(Logo3, 120 * d, 10 * c);
    place(Logo4, 200 * d, 240 * c);
    place(Captions, 150 * d, 100 * c);
    place(Movie, 0, 0);
    place(Scala, 240 * d, 275 * c);
    place(PictureInPicture, 100 * d, 200 * c);
    place(CricketScore, 100 * d, 10);
    place(ComingUp, 150 * d, 51);
    place(PollBox, 150 * d, 200 * c);
    place(Watermark, 60 * d, 10);
    place(NowBoxText, 5000, 50);
    place(BackInText, 5000, std::nullopt);
    layout.movieWidth = Vb::Str(videoFrameWidth).trimmed();
    layout.movieHeight = Vb::Str(videoFrameHeight).trimmed();
    layout.pipWidth = QStringLiteral("160");
    layout.pipHeight = QStringLiteral("120");
    return layout;
}
