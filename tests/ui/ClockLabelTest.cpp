#include "ui/ClockLabel.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPaintEvent>
#include <QScreen>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {
// The parts of a widget painted since it was last asked.
struct PaintedParts : QObject {
    QRegion painted;
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) painted += static_cast<QPaintEvent*>(event)->region();
        return false;
    }
};
}

// A tick repaints the characters that changed, and the clock shows, to the
// pixel, what a label with its text shows.
TEST(ClockLabel, ATickRepaintsWhatChangedAndShowsWhatALabelShows)
{
    const QString widest = "00/00/0000 00:00:00";
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* clock = new ClockLabel(widest);
    auto* label = new QLabel(widest);
    for (QWidget* box : std::initializer_list<QWidget*> { clock, label }) {
        layout->addWidget(box);
        box->setFixedSize(box->sizeHint());
    }
    EXPECT_EQ(clock->size(), label->size());
    window.show();
    PaintedParts parts;
    clock->installEventFilter(&parts);
    QCoreApplication::processEvents();
    for (const QString text : { "25/12/2025 07:41:58", "25/12/2025 07:41:59", "25/12/2025 07:42:00", "1:00" }) {
        parts.painted = QRegion();
        clock->setText(text);
        label->setText(text);
        QCoreApplication::processEvents();
        const int paintedWidth = parts.painted.boundingRect().width();
        EXPECT_EQ(clock->text(), text);
        EXPECT_EQ(clock->grab().toImage(), label->grab().toImage()) << text.toStdString();
        if (text.endsWith("59")) {
            EXPECT_GT(paintedWidth, 0);
            EXPECT_LT(paintedWidth, clock->width() / 4);
        }
    }
    parts.painted = QRegion();
    clock->setText("1:00");
    QCoreApplication::processEvents();
    EXPECT_TRUE(parts.painted.isEmpty()); // the same text paints nothing
}

// The characters laid out in one font are laid out again in a new one.
TEST(ClockLabel, ANewFontShowsAsALabelShowsIt)
{
    const QString widest = "00:00:00";
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* clock = new ClockLabel(widest);
    auto* label = new QLabel(widest);
    for (QWidget* box : std::initializer_list<QWidget*> { clock, label })
        layout->addWidget(box);
    window.show();
    QFont bigger = window.font();
    bigger.setPointSize(bigger.pointSize() * 2);
    for (const QFont& font : { window.font(), bigger }) {
        label->setFont(font);
        for (QWidget* box : std::initializer_list<QWidget*> { clock, label }) {
            box->setFont(font);
            box->setFixedSize(label->sizeHint());
        }
        clock->setText("12:34:56");
        label->setText("12:34:56");
        QCoreApplication::processEvents();
        EXPECT_EQ(clock->grab().toImage(), label->grab().toImage()) << font.pointSize();
        clock->setText("00:00:00"); // the next font's text differs
        label->setText("00:00:00");
    }
}

// An opaque clock paints its own background: after each tick the window on
// screen shows at the clock what a label with the same text shows.
TEST(ClockLabel, AnOpaqueClockShowsOnScreenWhatALabelShows)
{
    const QString widest = "00/00/0000 00:00:00";
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* clock = new ClockLabel(widest);
    clock->setAttribute(Qt::WA_OpaquePaintEvent);
    auto* label = new QLabel(widest);
    for (QWidget* box : std::initializer_list<QWidget*> { clock, label }) {
        layout->addWidget(box);
        box->setFixedSize(box->sizeHint());
    }
    window.show();
    QCoreApplication::processEvents();
    for (const QString text : { "25/12/2025 07:41:58", "25/12/2025 07:41:59", "25/12/2025 07:42:00", "1:00" }) {
        clock->setText(text);
        label->setText(text);
        QCoreApplication::processEvents();
        const QRect at(clock->mapTo(&window, QPoint()), clock->size());
        const QImage onScreen = window.screen()->grabWindow(window.winId(), at.x(), at.y(), at.width(), at.height()).toImage();
        EXPECT_EQ(onScreen.convertToFormat(QImage::Format_RGB32), label->grab().toImage().convertToFormat(QImage::Format_RGB32))
            << text.toStdString();
    }
}
