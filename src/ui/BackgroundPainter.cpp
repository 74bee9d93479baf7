#include "BackgroundPainter.h"

#include <QApplication>
#include <QEvent>
#include <QGraphicsEffect>
#include <QImage>
#include <QLinearGradient>
#include <QPaintEngine>
#include <QPainter>
#include <QPixmap>
#include <QTimer>
#include <QWidget>

using namespace CPICKERmodColor;

namespace {
constexpr int FadeInterval = 15;
const char* const FadeTimerName = "SubClassControlFade";

struct FadeState {
    int level = 0;
    bool falling = false;
    qint32 color1 = 0;
    qint32 color2 = 0;
    int direction = 0;
};

FadeState& fade()
{
    static FadeState state;
    return state;
}

int intProperty(const QWidget* control, const char* name) { return control->property(name).toInt(); }

QTimer* fadeTimer(QWidget* control, bool create)
{
    auto* timer = control->findChild<QTimer*>(FadeTimerName, Qt::FindDirectChildrenOnly);
    if (!timer && create) {
        timer = new QTimer(control);
        timer->setObjectName(FadeTimerName);
        timer->setInterval(FadeInterval);
        QObject::connect(timer, &QTimer::timeout, control, [control] { SubClassControl::FadeTick(control); });
    }
    return timer;
}

// The control's background over `area` of it, in an image of that part's size.
QImage backgroundOf(const QWidget* control, const QRect& area, qreal pixelRatio)
{
    QImage background(area.size() * pixelRatio, QImage::Format_ARGB32_Premultiplied);
    background.setDevicePixelRatio(pixelRatio);
    QPainter painter(&background);
    painter.translate(-area.topLeft());
    const QSize size = control->size();
    const QRect all(QPoint(0, 0), size);
    FadeState& state = fade();
    switch (intProperty(control, "MyStyle")) {
    case 1: {
        const QVariant picture = control->property("MyPicture");
        const QPixmap pixmap = picture.canConvert<QPixmap>() ? picture.value<QPixmap>()
                                                             : QPixmap::fromImage(picture.value<QImage>());
        if (pixmap.isNull())
            painter.fillRect(all, Qt::white);
        else
            painter.drawTiledPixmap(all, pixmap);
        break;
    }
    case 2:
        state.color1 = intProperty(control, "MyGradientColor1");
        state.color2 = intProperty(control, "MyGradientColor2");
        [[fallthrough]];
    case 3: {
        state.direction = intProperty(control, "MyGradientDir");
        const bool vertical = state.direction == 1;
        QLinearGradient gradient(0, 0, vertical ? 0 : size.width(), vertical ? size.height() : 0);
        gradient.setColorAt(0, toQColor(state.color1));
        gradient.setColorAt(1, toQColor(state.color2));
        painter.fillRect(all, gradient);
        break;
    }
    default:
        painter.fillRect(all, toQColor(intProperty(control, "MySolidColor")));
    }
    return background;
}

// The control draws itself off screen; every pixel left in its background
// colour (or not painted at all) takes the chosen background, and the result
// reaches the screen in one copy. Only the part being painted is drawn: a
// clock that ticks on a page repaints the clock, not the page and its grid.
class BackgroundEffect : public QGraphicsEffect {
public:
    explicit BackgroundEffect(QWidget* control)
        : QGraphicsEffect(control)
        , m_control(control)
    {
    }

protected:
    void draw(QPainter* painter) override
    {
        const QRegion region = paintedRegion(*painter);
        if (replacesNothing()) {
            // Only what the control leaves unpainted takes the colour: it draws
            // itself straight onto it, with no copy to look through.
            const QColor solid = toQColor(intProperty(m_control, "MySolidColor"));
            for (const QRect& area : region)
                painter->fillRect(area, solid);
            drawSource(painter);
            return;
        }
        for (const QRect& area : region)
            drawArea(painter, area);
    }

private:
    void drawArea(QPainter* painter, const QRect& area)
    {
        const qreal pixelRatio = painter->device() ? painter->device()->devicePixelRatio() : 1.0;
        QImage image(area.size() * pixelRatio, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(pixelRatio);
        image.fill(Qt::transparent);
        // Inside its own effect the control draws itself directly.
        m_control->render(&image, QPoint(), QRegion(area), QWidget::DrawChildren);
        const QImage background = backgroundOf(m_control, area, pixelRatio);
        const QRgb face = m_control->palette().color(m_control->backgroundRole()).rgb();
        for (int y = 0; y < image.height(); ++y) {
            QRgb* line = reinterpret_cast<QRgb*>(image.scanLine(y));
            const QRgb* back = reinterpret_cast<const QRgb*>(background.constScanLine(y));
            for (int x = 0; x < image.width(); ++x)
                if (qAlpha(line[x]) == 0 || line[x] == face) line[x] = back[x];
        }
        painter->drawImage(area.topLeft(), image);
    }

    // A solid background in the control's own face colour: the face pixels stay as they are.
    bool replacesNothing() const
    {
        return intProperty(m_control, "MyStyle") == 0
            && toQColor(intProperty(m_control, "MySolidColor")).rgb()
            == m_control->palette().color(m_control->backgroundRole()).rgb();
    }

    // The part of the control that this paint covers: the painter's clip, in the control's
    // coordinates. Two boxes ticking at both ends of a row repaint the two boxes, not the row.
    QRegion paintedRegion(const QPainter& painter) const
    {
        const QRect all = m_control->rect();
        const QPaintEngine* engine = painter.paintEngine();
        if (!engine || engine->systemClip().isEmpty()) return all;
        return painter.deviceTransform().inverted().map(engine->systemClip()) & all;
    }

    QWidget* m_control;
};

// Any event of a fading control restarts its timer.
class FadeRestarter : public QObject {
public:
    static FadeRestarter& instance()
    {
        static FadeRestarter restarter;
        return restarter;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Making the timer adds a child: those events do not count.
        if (event->type() == QEvent::ChildAdded || event->type() == QEvent::ChildRemoved
            || event->type() == QEvent::ChildPolished)
            return false;
        auto* control = qobject_cast<QWidget*>(watched);
        if (control && intProperty(control, "MyStyle") == 3) fadeTimer(control, true)->start();
        return false;
    }
};

QColor systemColor(int index)
{
    const QPalette palette = QApplication::palette();
    switch (index) {
    case 5:
        return palette.color(QPalette::Base);
    case 8:
        return palette.color(QPalette::Text);
    case 13:
        return palette.color(QPalette::Highlight);
    case 14:
        return palette.color(QPalette::HighlightedText);
    case 15:
        return palette.color(QPalette::Button);
    case 16:
        return palette.color(QPalette::Dark);
    case 18:
        return palette.color(QPalette::ButtonText);
    case 20:
        return palette.color(QPalette::Light);
    case 24:
        return palette.color(QPalette::ToolTipBase);
    default:
        return palette.color(QPalette::Window);
    }
}
}

void SubClassControl::SetStyle(QWidget* control, int style) { control->setProperty("MyStyle", style); }

void SubClassControl::SetSolidColor(QWidget* control, qint32 color)
{
    control->setProperty("MySolidColor", TranslateColor(color));
}

qint32 SubClassControl::TranslateColor(qint32 color)
{
    return color < 0 ? fromQColor(systemColor(color & 0x7FFFFFFF)) : color;
}

void SubClassControl::HookControl(QWidget* control)
{
    if (intProperty(control, "Hooked") != 0) return;
    control->setProperty("Hooked", -1);
    control->installEventFilter(&FadeRestarter::instance());
    control->setGraphicsEffect(new BackgroundEffect(control));
}

void SubClassControl::FadeTick(QWidget* control)
{
    if (intProperty(control, "MyStyle") != 3) {
        if (QTimer* timer = fadeTimer(control, false)) timer->stop();
        return;
    }
    FadeState& state = fade();
    const int step = intProperty(control, "MyFadeTime");
    state.level += state.falling ? -step : step;
    if (state.level > 255) {
        state.level = 255;
        state.falling = !state.falling;
    } else if (state.level < 0) {
        state.level = 0;
        state.falling = !state.falling;
    }
    state.color1 = FadeColor(intProperty(control, "MyGradientColor1"), state.level);
    state.color2 = FadeColor(intProperty(control, "MyGradientColor2"), state.level);
    control->update();
}

int SubClassControl::FadeLevel() { return fade().level; }

bool SubClassControl::FadeTimerActive(QWidget* control)
{
    const QTimer* timer = fadeTimer(control, false);
    return timer && timer->isActive();
}
