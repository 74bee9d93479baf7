/*
 * Registers a factory for a small notice window and builds it when asked. The constructor sets the
 * look and size; Form_Load then adds the stay-on-top flag and the position, so it must run after
 * construction and before the window is shown.
 */
#include "frmUnloading.h"

#include "Twips.h"
#include "core/Forms.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>

void frmUnloading::registerAtStartUp()
{
    Forms::registerWindow(QString::fromLatin1(WindowName), [] {
        auto* notice = new frmUnloading;
        notice->Form_Load();
        return static_cast<QWidget*>(notice);
    });
}

frmUnloading::frmUnloading()
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint)
{
    setObjectName(QString::fromLatin1(WindowName));
    setWindowTitle(QStringLiteral("Dialog Caption"));
    setFixedSize(twips(3450), twips(585));
    setAutoFillBackground(true);
    QPalette black = palette();
    black.setColor(QPalette::Window, Qt::black);
    setPalette(black);

    Label1 = new QLabel(QStringLiteral("Unloading..."), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(12);
    font.setBold(true);
    font.setItalic(true);
    Label1->setFont(font);
    Label1->setStyleSheet(QStringLiteral("color: #FF0000; background: transparent;"));
    Label1->setAlignment(Qt::AlignCenter);
    Label1->move(twips(120), twips(120));
    // Sized after font and style are set, since both decide how much room the text needs.
    Label1->adjustSize();
}

void frmUnloading::Form_Load()
{
    // Top-most without moving or resizing; centred on the screen.
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    // Screen centre minus half the notice gives its top left corner; without a screen it stays
    // where it is.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}
