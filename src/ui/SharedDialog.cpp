/*
 * Sets up the window behaviour that derived dialogs share: flags and size at construction, then
 * separate paths for Esc and closing. Esc arrives in reject() and becomes a button click, while
 * closeEvent() only marks the dialog closed.
 */
#include "SharedDialog.h"

#include "Twips.h"

#include <QAbstractButton>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>

namespace {
Qt::WindowFlags flagsFor(bool topMost, bool inTaskbar)
{
    Qt::WindowFlags flags
        = (inTaskbar ? Qt::Dialog : Qt::Tool) | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (topMost) flags |= Qt::WindowStaysOnTopHint;
    return flags;
}
}

SharedDialog::SharedDialog(int widthTwips, int heightTwips, Placement placement)
    : QDialog(nullptr, flagsFor(placement != Placement::Normal, placement != Placement::TopMostNoTaskbar))
{
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    setFixedSize(twips(widthTwips), twips(heightTwips));
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        // The fixed size is set beforehand, so width() and height() are final here.
        move(area.center() - QPoint(width() / 2, height() / 2));
    }
}

void SharedDialog::bringToFront()
{
    show();
    raise();
    activateWindow();
}

void SharedDialog::reject()
{
    // The base reject() is not called, so without a cancel button Esc leaves the dialog open.
    if (m_cancel) m_cancel->click();
}

void SharedDialog::closeEvent(QCloseEvent* event)
{
    // Closing is the end of the dialog; it must not turn into a cancel answer.
    event->accept();
    m_closed = true;
}
