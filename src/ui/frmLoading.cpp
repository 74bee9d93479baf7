/*
 * Draws and shows a borderless splash window. The portrait is rendered once, at construction, and
 * copied to the window on each repaint, with the disclaimer label in a frame beside it. Show and
 * Unload both go through instance, which registers the window's factory with Forms before the
 * first load.
 */
#include "frmLoading.h"

#include "DialogLook.h"
#include "Twips.h"
#include "core/Forms.h"

#include <QGuiApplication>
#include <QLabel>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

namespace {

// The portrait artwork: 170 x 388 pixels at the top-left corner.
QImage portrait()
{
    QImage image(170, 388, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient fade(0, 0, 0, image.height());
    fade.setColorAt(0, QColor(0x1d, 0x3f, 0x8f));
    fade.setColorAt(1, Qt::black);
    // A new QImage starts with undefined pixels; this fill covers all of them.
    painter.fillRect(image.rect(), fade);
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(20);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(QColor(0xf0, 0xc0, 0x20));
    // Taking half the height (194 of 388 pixels) off the bottom centres the name in the upper
    // half.
    painter.drawText(
        image.rect().adjusted(0, 0, 0, -image.height() / 2), Qt::AlignCenter, QStringLiteral("Pellior 3"));
    return image;
}

}

frmLoading* frmLoading::instance()
{
    static const QString name = QStringLiteral("frmLoading");
    if (!Forms::isRegistered(name))
        Forms::registerWindow(name, [] { return new frmLoading; });
    return Forms::load<frmLoading>(name);
}

void frmLoading::Show()
{
    frmLoading* splash = instance();
    // Subtracting the window's own centre turns the screen's centre into a top-left corner: a 300
    // x 200 window on a 1920 x 1040 area goes to 959 - 149 = 810, 519 - 99 = 420. Without a
    // primary screen the position is left alone.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        splash->move(screen->availableGeometry().center() - splash->rect().center());
    splash->show();
    splash->raise();
}

void frmLoading::Unload() { instance()->close(); }

frmLoading::frmLoading()
    : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint)
    , m_picture(portrait())
{
    setFixedSize(twips(4545), twips(5805));
    setAutoFillBackground(true);
    QPalette black = palette();
    black.setColor(QPalette::Window, Qt::black);
    setPalette(black);

    Label1 = new QLabel(this);
    Label1->setGeometry(twips(2880), twips(480), twips(1335), twips(5055));
    Label1->setFont(dialogFont());
    Label1->setStyleSheet(QStringLiteral("color: #FFFFFF; background: transparent;"));
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setWordWrap(true);
    Label1->setText(QStringLiteral(
        "This software plays digital movies and other videos.\n\nYou are responsible for holding the rights "
        "to everything you play and broadcast with it."));
}

void frmLoading::mousePressEvent(QMouseEvent* event)
{
    if (CanStop == 1) Unload();
    QWidget::mousePressEvent(event);
}

void frmLoading::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.drawImage(0, 0, m_picture);
    // The frame around the text column.
    painter.setPen(QPen(QColor(0x80, 0x00, 0x80), 2));
    // Label1 spans 2880 to 4215 twips across, which leaves 240 inside the frame on either side.
    painter.drawRect(QRect(twips(2640), twips(120), twips(1815), twips(5535)));
}

QVariant EmptyVariantForTV() { return {}; }
QVariant EmptyVariantForPIP() { return {}; }
