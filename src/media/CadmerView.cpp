#include "CadmerView.h"

#include <QPaintEngine>
#include <QPainter>

CadmerView::CadmerView(QWidget* parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    resize(720, 576);
}

void CadmerView::setFrame(const QImage& frame)
{
    m_composition = nullptr;
    m_intoStore = nullptr;
    m_frame = frame;
    update();
}

void CadmerView::showComposition(const Composition& composition, const StoreComposition& intoStore)
{
    m_composition = composition;
    m_intoStore = intoStore;
    m_frame = QImage();
    repaint();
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
