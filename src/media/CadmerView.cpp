#include "CadmerView.h"

#include "media/XshmOutput.h"

#include <QGuiApplication>
#include <QPaintEngine>
#include <QPainter>
#include <QWindow>

CadmerView::CadmerView(QWidget* parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    resize(720, 576);
}

CadmerView::~CadmerView() = default;

bool CadmerView::mayPutSharedFrames() { return QGuiApplication::platformName() == QLatin1String("xcb"); }

void CadmerView::setFrame(const QImage& frame)
{
    m_composition = nullptr;
    m_intoStore = nullptr;
    m_frame = frame;
    update();
}

void CadmerView::showComposition(
    const Composition& composition, const StoreComposition& intoStore, const QImage* alone)
{
    m_composition = composition;
    m_intoStore = intoStore;
    m_frame = QImage();
    if (alone && put(*alone)) return;
    repaint();
}

// A change the window's store has not seen (a frame put past it) shows
// there too at the next paint: each paint draws the composition afresh.
bool CadmerView::put(const QImage& frame)
{
    if (!m_xshmOpened) {
        m_xshmOpened = true;
        m_xshm = XshmOutput::open();
    }
    if (!m_xshm || !m_xshm->put(*this, frame)) return false;
    ++m_painted;
    m_storeBehind = true;
    QWindow* window = this->window()->windowHandle();
    if (m_exposed != window) {
        if (m_exposed) m_exposed->removeEventFilter(this);
        m_exposed = window;
        window->installEventFilter(this);
    }
    return true;
}

// An exposed window shows its store, without painting it, unless the store is
// painted first.
bool CadmerView::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Expose && watched == m_exposed && m_storeBehind) repaint();
    return false;
}

void CadmerView::paintFrame(QWidget* target, const QImage& frame)
{
    QPainter painter(target);
    if (frame.isNull()) painter.fillRect(target->rect(), Qt::black);
    else if (frame.size() == target->size()) painter.drawImage(0, 0, frame);
    else painter.drawImage(target->rect(), frame);
}

void CadmerView::paintEvent(QPaintEvent*)
{
    ++m_painted;
    m_storeBehind = false;
    if (!m_composition) {
        paintFrame(this, m_frame);
        return;
    }
    if (m_intoStore && paintIntoStore()) return;
    QPainter painter(this);
    m_composition(painter);
}

// While the widget paints, its painting goes to the window's store, an image
// in which the widget sits at the redirection's offset and may paint only
// within the engine's system clip; a painter would do no more than find those.
bool CadmerView::paintIntoStore()
{
    QPoint offset;
    QPaintDevice* store = redirected(&offset);
    QPaintEngine* engine = store && store->devType() == QInternal::Image ? store->paintEngine() : nullptr;
    return engine && m_intoStore(*static_cast<QImage*>(store), -offset, engine->systemClip());
}
