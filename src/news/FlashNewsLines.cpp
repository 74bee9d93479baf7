/*
 * Keeps two text boxes of the output window filled from their news files and mirrors each box to a
 * player layer. Loading a line sets its label, sizes the box and pushes a picture of it; after
 * that an event filter on the boxes pushes again whenever one is shown, hidden, moved or resized.
 * Grabbing a box can itself deliver such events, so both paths share a flag that stops a push from
 * starting another.
 */
#include "FlashNewsLines.h"

#include "NewsTextFiles.h"
#include "engine/OverlayLayerTable.h"
#include "engine/frmPlay.h"
#include "media/Cadmer.h"
#include "platform/ErrorTrap.h"
#include "platform/Log.h"
#include "platform/RuntimeError.h"
#include "platform/TextFile.h"

#include <QEvent>
#include <QLabel>
#include <QScopedValueRollback>

namespace {
int layerOf(size_t i)
{
    return overlayLayerTable().layer(i == 0 ? OverlayLayers::FlashNewsLine1 : OverlayLayers::FlashNewsLine2);
}
}

FlashNewsLines::FlashNewsLines(frmPlay& window)
    : QObject(&window)
    , m_window(window)
{
    setObjectName(QStringLiteral("FlashNewsLines"));
    for (size_t i = 0; i < 2; ++i) {
        QWidget* box = m_window.FlashNewsBox[4 + i];
        auto* label = new QLabel(box);
        label->setObjectName(QStringLiteral("NewsMessage"));
        label->setStyleSheet(QStringLiteral("color: yellow; background: black; font: bold 16pt \"Arial\";"));
        label->setGeometry(0, 0, box->width(), label->sizeHint().height());
        NewsMessage[i] = label;
        // The filter is what lets plain show, hide and move calls on the box elsewhere reach the
        // player without calling this class.
        box->installEventFilter(this);
    }
}

FlashNewsLines* FlashNewsLines::of(frmPlay* window)
{
    if (!window) return nullptr;
    // The constructor makes the window its QObject parent, so a second call finds the same object
    // here, and it is destroyed with the window.
    if (auto* lines = window->findChild<FlashNewsLines*>(QString(), Qt::FindDirectChildrenOnly)) return lines;
    return new FlashNewsLines(*window);
}

void FlashNewsLines::LoadNewsLines(int which)
{
    if (which != 0 && which != 1) return;
    const size_t i = size_t(which);
    // A file that shrank shows only what it holds now.
    lineTable[i].clear();
    try {
        const QStringList lines = TextFile::readLines(NewsTextFiles::newsLinePath(which));
        // Raised inside the try, so a file of more than 1001 lines ends like an unreadable one:
        // the label keeps its old text, though the row table is already empty.
        if (lines.size() > Rows) raiseError(Err::SubscriptOutOfRange);
        for (const QString& line : lines)
            lineTable[i] << line + QStringLiteral("  ");
    } catch (const RuntimeError& e) {
        qCInfo(logNews) << "flash news line" << which + 1 << "keeps its message: error" << e.number();
        return;
    }
    QLabel* label = NewsMessage[i];
    // value() gives an empty string past the end, so a file of one line or none needs no special
    // case.
    label->setText(lineTable[i].value(0) + lineTable[i].value(1));
    QWidget* box = m_window.FlashNewsBox[4 + i];
    // The box only ever grows: it takes the window's width when that is larger and otherwise keeps
    // its own.
    box->resize(qMax(box->width(), m_window.width()), box->height());
    label->resize(qMax(label->sizeHint().width(), box->width()), label->sizeHint().height());
    // Pushed explicitly because new text of the same size causes no move or resize for the filter
    // to see.
    pushToLayer(i);
}

void FlashNewsLines::pushToLayer(size_t i)
{
    // Grabbing the box delivers its pending move and resize, which would push it again.
    if (m_pushing) return;
    const QScopedValueRollback<bool> pushing(m_pushing, true);
    QWidget* box = m_window.FlashNewsBox[4 + i];
    Cadmer& player = m_window.Cadmer1();
    // isHidden() is true only when the box itself was hidden, so a box whose window is not on
    // screen is still grabbed and pushed.
    if (box->isHidden())
        player.SetLayerAlpha(layerOf(i), 0);
    else
        player.SetPictureLayer(layerOf(i), box->grab().toImage(), box->x(), box->y(), -1, 255, 0, 0);
}

bool FlashNewsLines::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type == QEvent::ShowToParent || type == QEvent::HideToParent || type == QEvent::Move
        || type == QEvent::Resize) {
        for (size_t i = 0; i < 2; ++i)
            if (watched == m_window.FlashNewsBox[4 + i])
                ErrorTrap::ignore(QStringLiteral("FNL"), [this, i] { pushToLayer(i); });
    }
    return QObject::eventFilter(watched, event);
}
