#include "render/FlashMovie.h"

#include "render/FlashText.h"

#include <QMetaMethod>
#include <QPainter>
#include <QTimer>

namespace {

QColor fromBgr(int bgr) { return QColor(bgr & 0xff, (bgr >> 8) & 0xff, (bgr >> 16) & 0xff); }

// The movie's stage laid into the control as Flash shows it by default:
// scaled to fit, aspect kept, centred.
QRectF stageRect(const QRectF& control, double movieWidth, double movieHeight)
{
    if (movieWidth <= 0 || movieHeight <= 0) return control;
    const double scale = std::min(control.width() / movieWidth, control.height() / movieHeight);
    const QSizeF size(movieWidth * scale, movieHeight * scale);
    return QRectF(control.center() - QPointF(size.width() / 2, size.height() / 2), size);
}

} // namespace

FlashMovie::FlashMovie(QWidget* parent)
    : QWidget(parent)
    , m_clock(new QTimer(this))
{
    m_clock->setSingleShot(true);
    m_clock->setTimerType(Qt::PreciseTimer);
    connect(m_clock, &QTimer::timeout, this, &FlashMovie::clockReached);
}

void FlashMovie::setMovie(const QString& path)
{
    load(path, path.isEmpty() ? FlashMovieInfo {} : FlashMovieInfo::fromFile(path), nullptr);
}

void FlashMovie::LoadMovie(int layer, const QString& path)
{
    if (layer == 0) setMovie(path);
}

void FlashMovie::loadTemplate(FlashTemplate which)
{
    const FlashTemplateInfo& t = flashTemplate(which);
    FlashMovieInfo info;
    info.readable = true;
    info.width = t.width;
    info.height = t.height;
    info.frameRate = t.frameRate;
    info.frameCount = t.frameCount;
    info.background = t.background;
    load(t.name, info, &t);
}

void FlashMovie::load(const QString& name, const FlashMovieInfo& info, const FlashTemplateInfo* templateInfo)
{
    if (m_byTime) settle(); // the playing state carries over to the new movie
    m_movie = name;
    m_info = info;
    m_template = templateInfo;
    m_frame = 1;
    updateClock();
    update();
}

void FlashMovie::setWMode(const QString& mode)
{
    m_wmode = mode;
    update();
}

void FlashMovie::setBackgroundColor(int bgr)
{
    m_backgroundColor = bgr;
    update();
}

QColor FlashMovie::BGColor() const
{
    if (m_backgroundColor >= 0) return fromBgr(m_backgroundColor);
    return m_info.background.isValid() ? m_info.background : QColor(Qt::white);
}

void FlashMovie::setPlaying(bool playing)
{
    settle();
    m_playing = playing;
    updateClock();
}

bool FlashMovie::Playing() const
{
    // Unheard and not looping, the movie stops the step after its last frame.
    if (m_byTime && !m_loop) return m_sinceFrame.elapsed() / frameIntervalMs() <= m_info.frameCount - m_frame;
    return m_playing;
}

void FlashMovie::setLoop(bool loop)
{
    if (m_byTime) settle();
    m_loop = loop;
}

void FlashMovie::Stop()
{
    setPlaying(false);
    m_frame = 1;
}

void FlashMovie::GotoFrame(int frame)
{
    if (frame < 1 || frame > m_info.frameCount) return;
    if (m_byTime) settle(); // an unheard pass may have ended meanwhile
    m_frame = frame;
    if (m_clock->isActive() || m_byTime) updateClock();
}

double FlashMovie::TGetPropertyNum(const QString& target, int property) const
{
    if (target != QLatin1String("/")) return 0;
    if (property == 8) return m_info.width;
    if (property == 9) return m_info.height;
    return 0;
}

void FlashMovie::SetVariable(const QString& name, const QString& value)
{
    for (auto& [key, text] : m_variables) {
        if (key.compare(name, Qt::CaseInsensitive) == 0) {
            text = value;
            update();
            return;
        }
    }
    m_variables += { name, value };
    update();
}

QString FlashMovie::GetVariable(const QString& name) const
{
    for (const auto& [key, text] : m_variables)
        if (key.compare(name, Qt::CaseInsensitive) == 0) return text;
    return {};
}

void FlashMovie::advanceFrame()
{
    settle();
    step();
    updateClock();
}

// The clock is due: the frames before the event pass, then the event's own.
void FlashMovie::clockReached()
{
    m_frame += framesToEvent() - 1;
    step();
    updateClock();
}

void FlashMovie::step()
{
    if (!m_playing || m_info.frameCount <= 1) return;
    if (m_frame < m_info.frameCount) {
        ++m_frame;
        // The handler may stop, rewind or reload the movie; it sees the last frame.
        if (m_frame == m_info.frameCount) emit FSCommand(QStringLiteral("end"), QString());
    } else if (m_loop) {
        m_frame = 1;
    } else {
        setPlaying(false);
    }
}

bool FlashMovie::heard() const { return isSignalConnected(QMetaMethod::fromSignal(&FlashMovie::FSCommand)); }

void FlashMovie::connectNotify(const QMetaMethod& signal)
{
    // Someone listens now: the clock takes over from the time.
    if (signal != QMetaMethod::fromSignal(&FlashMovie::FSCommand) || !m_byTime) return;
    settle();
    updateClock();
}

// Handlers of "end" may have moved the movie on already: the clock follows what is set now.
void FlashMovie::updateClock()
{
    const bool runs = m_playing && m_info.readable && m_info.frameCount > 1;
    m_byTime = runs && !heard();
    if (!runs || m_byTime) {
        m_clock->stop();
        m_sinceFrame.start();
        return;
    }
    m_sinceFrame.start();
    m_clock->start(framesToEvent() * frameIntervalMs());
}

int FlashMovie::frameIntervalMs() const
{
    const double rate = m_info.frameRate > 0 ? m_info.frameRate : FlashMovieInfo::DefaultFrameRate;
    return std::max(1, qRound(1000.0 / rate));
}

// The last frame raises "end"; the step after it starts the next pass or stops.
int FlashMovie::framesToEvent() const { return m_frame < m_info.frameCount ? m_info.frameCount - m_frame : 1; }

void FlashMovie::settle()
{
    const bool playing = Playing();
    m_frame = shownFrame();
    m_playing = playing;
    if (!playing) m_byTime = false; // a pass that ended by the time has stopped for good
    m_sinceFrame.start();
}

int FlashMovie::shownFrame() const
{
    if (m_byTime) {
        // A pass is frameCount steps, the last frame followed by the first.
        const qint64 passed = m_sinceFrame.elapsed() / frameIntervalMs();
        const int frames = m_info.frameCount;
        if (m_loop) return int((m_frame - 1 + passed) % frames) + 1;
        return int(std::min<qint64>(frames, m_frame + passed));
    }
    if (!m_clock->isActive()) return m_frame;
    const qint64 passed = m_sinceFrame.elapsed() / frameIntervalMs();
    return m_frame + int(std::min<qint64>(passed, framesToEvent() - 1));
}

bool FlashMovie::transparent() const { return m_wmode.compare("transparent", Qt::CaseInsensitive) == 0; }

QStringList FlashMovie::rows() const
{
    QStringList rows;
    if (m_template) {
        for (const QString& row : m_template->rows) {
            QStringList texts;
            for (const QString& name : row.split(u'|'))
                if (const QString text = GetVariable(name); !text.isEmpty()) texts += text;
            if (!texts.isEmpty()) rows += texts.join(QStringLiteral("  "));
        }
        return rows;
    }
    for (const auto& [name, text] : m_variables)
        if (!text.isEmpty()) rows += text;
    return rows;
}

void FlashMovie::draw(QPainter& painter) const
{
    const QColor background = BGColor();
    if (!transparent()) painter.fillRect(rect(), background);

    FlashText::Style style;
    if (m_template) {
        style.face = m_template->face;
        style.align = m_template->align;
    }
    style.shadow = transparent();
    style.color = !transparent() && background.lightnessF() > 0.6 ? QColor(Qt::black) : QColor(Qt::white);
    FlashText::paint(painter, stageRect(rect(), m_info.width, m_info.height), rows(), style);
}

QImage FlashMovie::renderImage() const
{
    QImage image(size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    draw(painter);
    return image;
}

void FlashMovie::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    draw(painter);
}
