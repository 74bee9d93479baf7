/*
 * Paints a small picture for each weather condition from a table that splits the condition into
 * four layers: sky, cloud, fall and extra. draw() paints the layers in that order on one
 * transparent image, so a cloud covers part of the sun or moon and lightning lies over the cloud.
 * picture() paints the whole set on its first call and hands out the stored images from then on.
 * The helpers share one painter, and each sets the pen and any brush it needs instead of relying
 * on what the previous one left.
 */
#include "WeatherIcons.h"

#include "WeatherFile.h"

#include <QPainter>
#include <QPainterPath>
#include <array>

namespace {

enum class Sky { None, Sun, SmallSun, Moon };
enum class Cloud { None, Small, Big, Thin, Dark };
enum class Fall { None, Drizzle, Rain, Heavy, Snow, HeavySnow, Sleet, Hail, Mix };
enum class Extra {
    None,
    Lightning,
    LightFog,
    Fog,
    DenseFog,
    IceFog,
    Haze,
    Flood,
    Sand,
    Hurricane,
    Tornado,
    NoReport
};

// One row of the table below, filled by position. As each layer has its own enum class, a value
// put in the wrong column does not compile.
struct Look {
    Sky sky;
    Cloud cloud;
    Fall fall;
    Extra extra;
};

// By condition index, in the order of WeatherConditions::names().
const std::array<Look, WeatherConditions::Count> looks { {
    { Sky::None, Cloud::None, Fall::None, Extra::NoReport }, // NO REPORT ICON
    { Sky::None, Cloud::Big, Fall::None, Extra::None }, // CLOUDY
    { Sky::None, Cloud::None, Fall::None, Extra::DenseFog }, // DENSE FOG
    { Sky::SmallSun, Cloud::None, Fall::None, Extra::Fog }, // EARLY FOG
    { Sky::None, Cloud::Dark, Fall::Rain, Extra::Flood }, // FLOOD
    { Sky::None, Cloud::Big, Fall::Hail, Extra::None }, // HAIL
    { Sky::Sun, Cloud::None, Fall::None, Extra::Haze }, // HAZE
    { Sky::None, Cloud::Dark, Fall::Heavy, Extra::None }, // HEAVY RAIN
    { Sky::None, Cloud::Dark, Fall::HeavySnow, Extra::None }, // HEAVY SNOW
    { Sky::Sun, Cloud::Thin, Fall::None, Extra::None }, // HIGH CLOUDS
    { Sky::None, Cloud::None, Fall::None, Extra::Hurricane }, // HURRICANE
    { Sky::None, Cloud::None, Fall::None, Extra::IceFog }, // ICE FOG
    { Sky::None, Cloud::None, Fall::None, Extra::LightFog }, // LIGHT FOG
    { Sky::None, Cloud::Small, Fall::Snow, Extra::None }, // LIGHT SNOW
    { Sky::SmallSun, Cloud::Big, Fall::None, Extra::None }, // MOSTLY CLOUDY
    { Sky::Sun, Cloud::Small, Fall::None, Extra::None }, // MOSTLY SUNNY
    { Sky::Moon, Cloud::None, Fall::None, Extra::None }, // NIGHT CLEAR
    { Sky::Moon, Cloud::Thin, Fall::None, Extra::None }, // NIGHT HIGH CLOUDS
    { Sky::Moon, Cloud::Small, Fall::None, Extra::None }, // NIGHT MOSTLY CLEAR
    { Sky::Moon, Cloud::Dark, Fall::None, Extra::None }, // NIGHT MOSTLY CLOUDY
    { Sky::Moon, Cloud::Big, Fall::None, Extra::None }, // NIGHT PARTLY CLOUDY
    { Sky::Moon, Cloud::Small, Fall::Drizzle, Extra::None }, // NIGHT SPRINKLES
    { Sky::Moon, Cloud::Dark, Fall::None, Extra::Lightning }, // NIGHT THUNDERSTORMS
    { Sky::Sun, Cloud::Big, Fall::None, Extra::None }, // PARTLY CLOUDY
    { Sky::None, Cloud::Big, Fall::Rain, Extra::None }, // RAIN
    { Sky::None, Cloud::None, Fall::None, Extra::Sand }, // SANDSTORM
    { Sky::SmallSun, Cloud::Dark, Fall::Drizzle, Extra::Lightning }, // SCATTERED TSTORMS
    { Sky::None, Cloud::Dark, Fall::Heavy, Extra::Lightning }, // SEVERE TSTORMS
    { Sky::SmallSun, Cloud::Big, Fall::Rain, Extra::None }, // SHOWERS
    { Sky::None, Cloud::Big, Fall::Sleet, Extra::None }, // SLEET
    { Sky::None, Cloud::Big, Fall::Snow, Extra::None }, // SNOW
    { Sky::None, Cloud::Big, Fall::Mix, Extra::None }, // SNOW RAIN MIX
    { Sky::None, Cloud::Small, Fall::Drizzle, Extra::None }, // SPRINKLES
    { Sky::Sun, Cloud::None, Fall::None, Extra::None }, // SUNNY
    { Sky::None, Cloud::None, Fall::None, Extra::Tornado }, // TORNADO
    { Sky::None, Cloud::Dark, Fall::None, Extra::Lightning }, // TSTORMS
} };

const QColor SunYellow(255, 200, 0);
const QColor MoonWhite(235, 235, 200);
const QColor CloudWhite(235, 240, 245);
const QColor CloudGrey(110, 115, 125);
const QColor RainBlue(60, 140, 255);
const QColor FogGrey(190, 195, 200);

void drawSun(QPainter& p, QPointF centre, double radius)
{
    p.setPen(QPen(SunYellow, 2.5, Qt::SolidLine, Qt::RoundCap));
    // Eight rays, 45 degrees apart, each drawn along the x axis of a painter moved to the centre
    // and turned. With radius 10 a ray runs from 12 to 16 pixels out, leaving a gap around the
    // disc. save() and restore() keep the moves and turns from adding up.
    for (int ray = 0; ray < 8; ++ray) {
        p.save();
        p.translate(centre);
        p.rotate(ray * 45);
        p.drawLine(QPointF(radius + 2, 0), QPointF(radius + 6, 0));
        p.restore();
    }
    p.setPen(Qt::NoPen);
    p.setBrush(SunYellow);
    p.drawEllipse(centre, radius, radius);
}

// The crescent is a disc of radius 12 around (17, 17) with a disc of radius 10 around (23, 12) cut
// out of it, which leaves the lit side at the lower left.
void drawMoon(QPainter& p)
{
    QPainterPath moon;
    moon.addEllipse(QPointF(17, 17), 12, 12);
    QPainterPath bite;
    bite.addEllipse(QPointF(23, 12), 10, 10);
    p.setPen(Qt::NoPen);
    p.setBrush(MoonWhite);
    p.drawPath(moon.subtracted(bite));
}

void drawCloud(QPainter& p, Cloud cloud)
{
    if (cloud == Cloud::None) return;
    // The shape below measures 40 x 26 units. At full size it covers x 5 to 45 and y 12 to 38,
    // ending just above the drops, which start at y 39. At 0.7 it covers x 18 to 46 and y 18 to
    // about 36, leaving the upper left free for the sun or moon.
    const double scale = cloud == Cloud::Small ? 0.7 : 1.0;
    const QPointF origin = cloud == Cloud::Small ? QPointF(18, 18) : QPointF(5, 12);
    QPainterPath path;
    path.addEllipse(QRectF(0, 10, 20, 16));
    path.addEllipse(QRectF(10, 0, 22, 22));
    path.addEllipse(QRectF(24, 8, 16, 18));
    // The rectangle fills the gaps between the three puffs and gives the cloud its flat base.
    path.addRect(QRectF(8, 14, 26, 12));
    p.save();
    p.translate(origin);
    p.scale(scale, scale);
    p.setPen(QPen(QColor(60, 60, 70), 1));
    QColor fill = cloud == Cloud::Dark ? CloudGrey : CloudWhite;
    // Partly transparent, so the sun or moon painted before it shines through.
    if (cloud == Cloud::Thin) fill.setAlpha(150);
    p.setBrush(fill);
    // simplified() joins the overlapping parts into one outline. Without it the pen would trace
    // the edges inside the cloud, and the path's default odd-even fill would leave holes where two
    // parts overlap.
    p.drawPath(path.simplified());
    p.restore();
}

void drawDrops(QPainter& p, int count, double length, const QColor& colour)
{
    p.setPen(QPen(colour, 2, Qt::SolidLine, Qt::RoundCap));
    for (int i = 0; i < count; ++i) {
        // Spreads the drops evenly from x 12 to 38: four drops lie 26 / 3, about 8.7 pixels,
        // apart. max() keeps a single drop from dividing by zero; it lands at x 12.
        const double x = 12 + i * (26.0 / std::max(1, count - 1));
        p.drawLine(QPointF(x, 39), QPointF(x - 3, 39 + length));
    }
}

void drawFlakes(QPainter& p, int count, double firstX)
{
    p.setPen(QPen(Qt::white, 1.5));
    for (int i = 0; i < count; ++i) {
        // Flakes stand 9 pixels apart and alternate between two heights. Four flakes from x 11
        // have their centres at 11, 20, 29 and 38.
        const QPointF c(firstX + i * 9, i % 2 ? 45 : 41);
        // Three lines through the centre, at 0, 60 and 120 degrees, make a star with six points.
        for (int arm = 0; arm < 3; ++arm) {
            p.save();
            p.translate(c);
            p.rotate(arm * 60);
            p.drawLine(QPointF(-3, 0), QPointF(3, 0));
            p.restore();
        }
    }
}

void drawFall(QPainter& p, Fall fall)
{
    switch (fall) {
    case Fall::None:
        return;
    case Fall::Drizzle:
        drawDrops(p, 3, 4, RainBlue);
        return;
    case Fall::Rain:
        drawDrops(p, 4, 7, RainBlue);
        return;
    case Fall::Heavy:
        drawDrops(p, 6, 9, RainBlue);
        return;
    case Fall::Snow:
        drawFlakes(p, 2, 18);
        return;
    case Fall::HeavySnow:
        drawFlakes(p, 4, 11);
        return;
    case Fall::Sleet:
        // Two drops land at the ends of the row, x 12 and 38, so the single flake at x 25 falls
        // midway between them.
        drawDrops(p, 2, 6, RainBlue);
        drawFlakes(p, 1, 25);
        return;
    case Fall::Mix:
        drawDrops(p, 3, 6, RainBlue);
        drawFlakes(p, 2, 16);
        return;
    case Fall::Hail:
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        for (int i = 0; i < 4; ++i)
            p.drawEllipse(QPointF(13 + i * 8, i % 2 ? 46 : 42), 2.5, 2.5);
        return;
    }
}

void drawLines(QPainter& p, const QColor& colour, int count, double top, double width)
{
    p.setPen(QPen(colour, width, Qt::SolidLine, Qt::RoundCap));
    // Lines lie 6 pixels apart and every second one is shifted 4 pixels to the right. Dense fog,
    // six lines from y 12, reaches down to y 42.
    for (int i = 0; i < count; ++i) {
        const double y = top + i * 6;
        p.drawLine(QPointF(i % 2 ? 10 : 6, y), QPointF(i % 2 ? 44 : 40, y));
    }
}

void drawExtra(QPainter& p, Extra extra)
{
    switch (extra) {
    case Extra::None:
        return;
    case Extra::Lightning: {
        p.setPen(QPen(QColor(120, 90, 0), 1));
        p.setBrush(SunYellow);
        // The bolt starts at y 30, inside the full-size cloud that ends at y 38, and so seems to
        // come out of it.
        const QPointF bolt[]
            = { { 27, 30 }, { 20, 41 }, { 25, 41 }, { 21, 49 }, { 32, 37 }, { 27, 37 }, { 31, 30 } };
        p.drawPolygon(bolt, 7);
        return;
    }
    case Extra::LightFog:
        drawLines(p, FogGrey, 3, 20, 2.5);
        return;
    case Extra::Fog:
        drawLines(p, FogGrey, 3, 30, 3);
        return;
    case Extra::DenseFog:
        drawLines(p, FogGrey, 6, 12, 4);
        return;
    case Extra::IceFog:
        drawLines(p, FogGrey, 3, 14, 3);
        drawFlakes(p, 3, 16);
        return;
    case Extra::Haze:
        drawLines(p, QColor(220, 190, 120), 3, 34, 2);
        return;
    case Extra::Flood: {
        p.setPen(QPen(RainBlue, 2.5));
        p.setBrush(Qt::NoBrush);
        // Two waves, 5 pixels apart. Each is made of six curves 8 pixels wide, from x 4 to x 52;
        // the last runs past the image edge at 50 and is clipped there.
        for (int row = 0; row < 2; ++row) {
            QPainterPath wave;
            const double y = 42 + row * 5;
            wave.moveTo(4, y);
            for (int x = 4; x < 46; x += 8)
                wave.quadTo(x + 4, y - 4, x + 8, y);
            p.drawPath(wave);
        }
        return;
    }
    case Extra::Sand:
        drawLines(p, QColor(200, 150, 80), 6, 12, 3);
        return;
    case Extra::Hurricane: {
        p.setPen(QPen(QColor(200, 60, 60), 3, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        // drawArc() counts in sixteenths of a degree, hence the factor 16. Two arcs of 150
        // degrees, starting at 30 and 210, leave two gaps of 30 degrees in the ring.
        p.drawArc(QRectF(10, 10, 30, 30), 30 * 16, 150 * 16);
        p.drawArc(QRectF(10, 10, 30, 30), 210 * 16, 150 * 16);
        p.setBrush(QColor(200, 60, 60));
        p.drawEllipse(QPointF(25, 25), 4, 4);
        return;
    }
    case Extra::Tornado:
        p.setPen(QPen(CloudGrey, 3, Qt::SolidLine, Qt::RoundCap));
        for (int i = 0; i < 6; ++i) {
            // The funnel narrows by 3 pixels a side with each line, from a half width of 18 at y 8
            // to 3 at y 43, while the centre swings between x 23 and 27.
            const double half = 18 - i * 3;
            const double centre = 25 + (i % 2 ? 2 : -2);
            p.drawLine(QPointF(centre - half, 8 + i * 7), QPointF(centre + half, 8 + i * 7));
        }
        return;
    case Extra::NoReport:
        p.setPen(QPen(Qt::white, 2));
        p.setFont(QFont(QStringLiteral("Arial"), 12, QFont::Bold));
        p.drawText(
            QRectF(0, 0, WeatherIcons::Size, WeatherIcons::Size), Qt::AlignCenter, QStringLiteral("N/A"));
        return;
    }
}

QImage draw(const Look& look)
{
    QImage image(WeatherIcons::Size, WeatherIcons::Size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has uninitialised pixels, so the ground must be cleared before painting.
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    switch (look.sky) {
    case Sky::None:
        break;
    case Sky::Sun:
        // Alone, the sun stands in the middle of the picture. With a cloud it moves to the upper
        // left, so that part of it stays in view.
        drawSun(p, look.cloud == Cloud::None ? QPointF(25, 25) : QPointF(18, 18), 10);
        break;
    case Sky::SmallSun:
        drawSun(p, QPointF(14, 14), 7);
        break;
    case Sky::Moon:
        drawMoon(p);
        break;
    }
    drawCloud(p, look.cloud);
    drawFall(p, look.fall);
    drawExtra(p, look.extra);
    return image;
}

}

QImage WeatherIcons::picture(int index)
{
    // The static is filled once, on the first call. That call must come after the QGuiApplication
    // exists, as picture 0 draws text with a font. Returning an image by value is cheap, because
    // QImage shares its pixels until one copy is changed.
    static const std::array<QImage, WeatherConditions::Count> pictures = [] {
        std::array<QImage, WeatherConditions::Count> all;
        for (int i = 0; i < WeatherConditions::Count; ++i)
            all[size_t(i)] = draw(looks[size_t(i)]);
        return all;
    }();
    return pictures[size_t(index >= 0 && index < WeatherConditions::Count ? index : 0)];
}
