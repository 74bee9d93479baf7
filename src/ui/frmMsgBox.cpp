#include "frmMsgBox.h"

#include "DialogLook.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

void frmMsgBox::ShowMessage(const QString& text)
{
    frmMsgBox* box = existing();
    if (box) {
        box->keep(text);
    } else {
        box = instance();
        box->lblMsg->setText(text);
    }
    box->bringToFront();
}

void frmMsgBox::keep(const QString& text)
{
    if (text == lblMsg->text() || m_waiting.contains(text)) return;
    if (m_waiting.size() == MaxWaiting) m_waiting.removeLast();
    m_waiting.append(text);
}

void frmMsgBox::cmdOK_Click()
{
    if (m_waiting.isEmpty())
        close();
    else
        lblMsg->setText(m_waiting.takeFirst());
}

frmMsgBox::frmMsgBox()
    : SharedDialog(4950, 3225, Placement::TopMost)
{
    setWindowTitle(QStringLiteral("Message!"));
    Frame1 = new QFrame(this);
    lblMsg = addMessageLabel(Frame1, 3855, 1935);

    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setDefault(true);
    setCancelButton(cmdOK);
    connect(cmdOK, &QPushButton::clicked, this, &frmMsgBox::cmdOK_Click);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Frame1);
    layout->addWidget(cmdOK, 0, Qt::AlignHCenter);
    qApp->installEventFilter(this);
}

// A window of the program shown or brought forward while a message is open
// would cover it (keep-above does not hold among windows that all ask for it,
// nor without a window manager): the message comes back on top once that
// window is up. Only the stacking changes; the other window keeps the focus.
bool frmMsgBox::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if ((type != QEvent::Show && type != QEvent::WindowActivate) || watched == this
        || !watched->isWidgetType())
        return false;
    // Windows, not the menus and tips that open over them.
    const Qt::WindowType kind = static_cast<QWidget*>(watched)->windowType();
    if (kind == Qt::Window || kind == Qt::Dialog || kind == Qt::Tool)
        QTimer::singleShot(0, this, [this] {
            if (isVisible()) raise();
        });
    return false;
}
