#include "WeatherIcons.h"

#include "core/WeatherFile.h"

#include <QPainter>
#include <QPainterPath>

namespace {

bool has(const QString& name, std::initializer_list<const char*> words)
{
    for (const char* word : words)
        if (name.contains(QLatin1String(word))) return true;
    return false;
}

void drawSun(QPainter& p, QPointF centre, double radius)
{
    p.setPen(QPen(QColor(255, 190, 0), 2));
    for (int ray = 0; ray < 8; ++ray) {
        p.save();
        p.translate(centre);
        p.rotate(45 * ray);
        p.drawLine(QPointF(radius + 2, 0), QPointF(radius + 6, 0));
        p.restore();
    }
    p.setBrush(QColor(255, 210, 0));
    p.drawEllipse(centre, radius, radius);
}

void drawMoon(QPainter& p, QPointF centre, double radius)
{
    QPainterPath moon;
    moon.addEllipse(centre, radius, radius);
    QPainterPath bite;
    bite.addEllipse(centre + QPointF(radius * 0.6, -radius * 0.4), radius, radius);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(240, 230, 140));
    p.drawPath(moon.subtracted(bite));
}

void drawCloud(QPainter& p, QRectF box, QColor colour)
{
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    const double w = box.width(), h = box.height();
    p.drawEllipse(QRectF(box.left(), box.top() + h * 0.35, w * 0.45, h * 0.6));
    p.drawEllipse(QRectF(box.left() + w * 0.25, box.top(), w * 0.5, h * 0.8));
    p.drawEllipse(QRectF(box.left() + w * 0.5, box.top() + h * 0.3, w * 0.5, h * 0.65));
    p.drawRect(QRectF(box.left() + w * 0.2, box.top() + h * 0.6, w * 0.6, h * 0.35));
}

void drawDrops(QPainter& p, int count, QColor colour)
{
    p.setPen(QPen(colour, 2));
    for (int i = 0; i < count; ++i) {
        const double x = 12 + i * (28.0 / std::max(1, count - 1));
        p.drawLine(QPointF(x, 36), QPointF(x - 3, 46));
    }
}

void drawFlakes(QPainter& p, int count)
{
    p.setPen(QPen(Qt::white, 1.5));
    for (int i = 0; i < count; ++i) {
        const QPointF c(12 + i * (26.0 / std::max(1, count - 1)), 41);
        p.drawLine(c - QPointF(3, 0), c + QPointF(3, 0));
        p.drawLine(c - QPointF(0, 3), c + QPointF(0, 3));
        p.drawLine(c - QPointF(2, 2), c + QPointF(2, 2));
    }
}

void drawBolt(QPainter& p)
{
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 230, 0));
    p.drawPolygon(
        QPolygonF { { 26, 30 }, { 20, 41 }, { 25, 41 }, { 21, 49 }, { 31, 37 }, { 26, 37 }, { 29, 30 } });
}

void drawFog(QPainter& p, int lines)
{
    p.setPen(QPen(QColor(200, 200, 200), 3));
    for (int i = 0; i < lines; ++i)
        p.drawLine(QPointF(8 + (i % 2) * 4, 30 + i * 6), QPointF(42 - (i % 2) * 4, 30 + i * 6));
}

void drawSwirl(QPainter& p, QColor colour)
{
    p.setPen(QPen(colour, 3));
    p.setBrush(Qt::NoBrush);
    for (int r = 6; r <= 18; r += 6)
        p.drawArc(QRectF(25 - r, 25 - r, 2 * r, 2 * r), 30 * 16 * (r / 6), 270 * 16);
}

QImage draw(const QString& name)
{
    QImage picture(50, 50, QImage::Format_RGB32);
    picture.fill(QColor(30, 80, 150));
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    if (name == u"NO REPORT ICON") {
        p.setPen(QPen(Qt::white, 3));
        p.drawText(picture.rect(), Qt::AlignCenter, QStringLiteral("?"));
        return picture;
    }
    const bool night = name.startsWith(u"NIGHT");
    const bool clouds
        = has(name, { "CLOUD", "RAIN", "SHOWERS", "SPRINKLES", "SNOW", "SLEET", "HAIL", "STORM", "FLOOD" })
        && !has(name, { "SANDSTORM" });
    const bool partial = has(name, { "PARTLY", "MOSTLY SUNNY", "HIGH CLOUDS", "MOSTLY CLEAR", "SCATTERED" })
        || (night && has(name, { "SPRINKLES" }));
    const bool clear = has(name, { "SUNNY", "CLEAR", "HAZE", "EARLY FOG" });
    if (clear || partial) {
        if (night)
            drawMoon(p, QPointF(clouds || partial ? 18 : 25, clouds || partial ? 17 : 25), 10);
        else
            drawSun(p, QPointF(clouds || partial ? 18 : 25, clouds || partial ? 17 : 25), 9);
    }
    if (clouds || partial) {
        const bool dark = has(name, { "HEAVY", "SEVERE", "TSTORM", "THUNDER", "FLOOD", "DENSE" });
        const QColor colour = dark ? QColor(110, 110, 120) : QColor(235, 235, 240);
        const bool high = has(name, { "HIGH CLOUDS" });
        drawCloud(p, high ? QRectF(18, 6, 28, 14) : QRectF(8, 10, 36, 26), colour);
        if (has(name, { "MOSTLY CLOUDY" }) || name == u"CLOUDY")
            drawCloud(p, QRectF(20, 18, 26, 18), colour.darker(115));
    }
    if (has(name, { "HEAVY RAIN", "FLOOD" }))
        drawDrops(p, 6, QColor(120, 190, 255));
    else if (has(name, { "RAIN", "SHOWERS" }))
        drawDrops(p, 4, QColor(120, 190, 255));
    else if (has(name, { "SPRINKLES", "SLEET" }))
        drawDrops(p, 2, QColor(120, 190, 255));
    if (has(name, { "HEAVY SNOW" }))
        drawFlakes(p, 5);
    else if (has(name, { "SNOW", "SLEET" }))
        drawFlakes(p, has(name, { "LIGHT" }) ? 2 : 3);
    if (has(name, { "HAIL" })) {
        p.setBrush(Qt::white);
        for (int i = 0; i < 4; ++i)
            p.drawEllipse(QPointF(13 + i * 8, 42), 2.5, 2.5);
    }
    if (has(name, { "TSTORM", "THUNDER" })) drawBolt(p);
    if (has(name, { "FOG", "HAZE" }))
        drawFog(p, has(name, { "DENSE" }) ? 4 : has(name, { "LIGHT", "EARLY", "HAZE" }) ? 2 : 3);
    if (has(name, { "FLOOD" })) {
        p.setPen(QPen(QColor(60, 140, 255), 3));
        p.drawLine(4, 47, 46, 47);
    }
    if (name == u"HURRICANE") drawSwirl(p, Qt::white);
    if (name == u"SANDSTORM") drawSwirl(p, QColor(220, 180, 100));
    if (name == u"TORNADO") {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(170, 170, 170));
        p.drawPolygon(QPolygonF { { 8, 8 }, { 42, 8 }, { 28, 44 }, { 24, 44 } });
    }
    if (name == u"ICE FOG") {
        p.setPen(QPen(QColor(180, 230, 255), 2));
        p.drawLine(25, 6, 25, 24);
        p.drawLine(16, 15, 34, 15);
    }
    return picture;
}

}

namespace WeatherIcons {

QImage icon(int index)
{
    static const std::array<QImage, 36> pictures = [] {
        std::array<QImage, 36> all;
        for (size_t i = 0; i < all.size(); ++i)
            all[i] = draw(QString::fromLatin1(WeatherConditionList[i]));
        return all;
    }();
    return pictures[size_t(index >= 0 && index < 36 ? index : 0)];
}

}
