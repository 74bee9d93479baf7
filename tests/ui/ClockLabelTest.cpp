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

// A clock and a label that start with the same widest text, one above the
// other in a window.
struct ClockAboveLabel {
    QWidget window;
    ClockLabel* clock;
    QLabel* label;

    explicit ClockAboveLabel(const QString& widest)
        : clock(new ClockLabel(widest))
        , label(new QLabel(widest))
    {
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(clock);
        layout->addWidget(label);
    }
    QList<QWidget*> boxes() const { return { clock, label }; }
    void setText(const QString& text)
    {
        clock->setText(text);
        label->setText(text);
        QCoreApplication::processEvents();
    }
};
}

// A tick repaints the characters that changed, and the clock shows, to the
// pixel, what a label with its text shows.
TEST(ClockLabel, ATickRepaintsWhatChangedAndShowsWhatALabelShows)
{
    ClockAboveLabel boxes("00/00/0000 00:00:00");
    ClockLabel* clock = boxes.clock;
    for (QWidget* box : boxes.boxes())
        box->setFixedSize(box->sizeHint());
    EXPECT_EQ(clock->size(), boxes.label->size());
    boxes.window.show();
    PaintedParts parts;
    clock->installEventFilter(&parts);
    QCoreApplication::processEvents();
    for (const QString text : { "25/12/2025 07:41:58", "25/12/2025 07:41:59", "25/12/2025 07:42:00", "1:00" }) {
        parts.painted = QRegion();
        boxes.setText(text);
        const int paintedWidth = parts.painted.boundingRect().width();
        EXPECT_EQ(clock->text(), text);
        EXPECT_EQ(clock->grab().toImage(), boxes.label->grab().toImage()) << text.toStdString();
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
    ClockAboveLabel boxes("00:00:00");
    boxes.window.show();
    QFont bigger = boxes.window.font();
    bigger.setPointSize(bigger.pointSize() * 2);
    for (const QFont& font : { boxes.window.font(), bigger }) {
        boxes.label->setFont(font);
        for (QWidget* box : boxes.boxes()) {
            box->setFont(font);
            box->setFixedSize(boxes.label->sizeHint());
        }
        boxes.setText("12:34:56");
        EXPECT_EQ(boxes.clock->grab().toImage(), boxes.label->grab().toImage()) << font.pointSize();
        boxes.setText("00:00:00"); // the next font's text differs
    }
}

// An opaque clock paints its own background: after each tick the window on
// screen shows at the clock what a label with the same text shows.
TEST(ClockLabel, AnOpaqueClockShowsOnScreenWhatALabelShows)
{
    ClockAboveLabel boxes("00/00/0000 00:00:00");
    QWidget& window = boxes.window;
    ClockLabel* clock = boxes.clock;
    clock->setAttribute(Qt::WA_OpaquePaintEvent);
    for (QWidget* box : boxes.boxes())
        box->setFixedSize(box->sizeHint());
    window.show();
    QCoreApplication::processEvents();
    for (const QString text : { "25/12/2025 07:41:58", "25/12/2025 07:41:59", "25/12/2025 07:42:00", "1:00" }) {
        boxes.setText(text);
        const QRect at(clock->mapTo(&window, QPoint()), clock->size());
        const QImage onScreen = window.screen()->grabWindow(window.winId(), at.x(), at.y(), at.width(), at.height()).toImage();
        EXPECT_EQ(onScreen.convertToFormat(QImage::Format_RGB32), boxes.label->grab().toImage().convertToFormat(QImage::Format_RGB32))
            << text.toStdString();
    }
}
