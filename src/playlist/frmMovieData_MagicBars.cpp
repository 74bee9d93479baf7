// The magic bars: two masks the operator drags over the library preview,
// saved as settings and drawn by the output; each new entry carries their
// positions in its GBARS code.
#include "OutputWindow.h"
#include "SessionState.h"
#include "core/Settings.h"
#include "core/SettingsFile.h"
#include "frmMovieData.h"
#include "media/Cadmer.h"
#include "platform/ErrorTrap.h"
#include "platform/VbValue.h"

#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>

namespace {

constexpr int PreviewWidth = 204, PreviewHeight = 175;
// The bars lie across the whole preview.
constexpr int BarWidth = PreviewWidth, BarHeight = 48;
// With the bar 48 high in a preview of 175, a top of -40 leaves 8 rows of the upper bar in view
// and a top of 160 leaves 15 rows of the lower one, so both can still be grabbed.
constexpr int UpperResetTop = -40, LowerResetTop = 160;
// The GBARS code gives the lower bar's top on a scale of 180.
constexpr double CodeScale = 180;

// "0000" with the sign kept in front: -40 gives "-0040".
QString fourDigits(double value)
{
    // Rounding comes before the sign is read, so -0.4 becomes "0000" and not "-0000". The padding
    // only fills up: a number of five digits keeps all five.
    const qint64 n = qint64(Vb::roundHalfEven(value));
    return (n < 0 ? QStringLiteral("-") : QString()) + QString::number(std::abs(n)).rightJustified(4, u'0');
}

// A bar follows the mouse while its button is held and is dropped where the
// button goes up; the drop lands only on the preview box.
class BarDrag : public QObject {
public:
    // The bar is the filter's parent and deletes it, which is why buildMagicBars keeps no pointer
    // to it.
    BarDrag(frmMovieData& window, QWidget* bar, int which)
        : QObject(bar)
        , m_window(window)
        , m_bar(bar)
        , m_which(which)
    {
        bar->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::MouseButtonPress) {
            // This y counts from the bar's own top edge, as the drop needs it to keep the grabbed
            // spot under the pointer.
            const int y = int(static_cast<QMouseEvent*>(event)->position().y());
            ErrorTrap::show(
                "Error in the Magic Bars MGBR", [&] { m_window.picMagicBar_MouseDown(m_which, y); });
            return true;
        }
        if (event->type() == QEvent::MouseButtonRelease) {
            // Qt sends the release to the bar that took the press, wherever the pointer is by
            // then, so the position goes through global coordinates to reach those of the preview.
            const QPoint global = static_cast<QMouseEvent*>(event)->globalPosition().toPoint();
            const QPoint at = m_window.Picture2->mapFromGlobal(global);
            if (m_window.Picture2->rect().contains(at))
                ErrorTrap::show(
                    "Error in the Magic Bars MGBR", [&] { m_window.Picture2_DragDrop(at.x(), at.y()); });
            return true;
        }
        return false;
    }

private:
    frmMovieData& m_window;
    QWidget* m_bar;
    int m_which;
};

}

void frmMovieData::buildMagicBars()
{
    // The height must stay fixed: Save takes the lower bar's limit from it and the GBARS code
    // divides by it.
    Picture2->setFixedSize(PreviewWidth, PreviewHeight);
    for (auto [slot, name, which] :
        { std::tuple { &picMagicBar, "picMagicBar", 1 }, std::tuple { &picMagicBar2, "picMagicBar2", 2 } }) {
        QWidget* bar = new QWidget(Picture2);
        bar->setObjectName(name);
        bar->resize(BarWidth, BarHeight);
        bar->setAutoFillBackground(true);
        QPalette p = bar->palette();
        p.setColor(QPalette::Window, Qt::black);
        bar->setPalette(p);
        bar->setCursor(Qt::SizeVerCursor);
        new BarDrag(*this, bar, which);
        *slot = bar;
    }
    Command14 = new QPushButton("Reset", this);
    Command14->setObjectName("Command14");
    Command6 = new QPushButton("Save", this);
    Command6->setObjectName("Command6");
    ErrorTrap::connect(Command14, &QPushButton::clicked, this, "Error in the Magic Bars MGBR",
        [this] { Command14_Click(); });
    ErrorTrap::connect(
        Command6, &QPushButton::clicked, this, "Error in the Magic Bars MGBR", [this] { Command6_Click(); });
}

void frmMovieData::placeMagicBars()
{
    // The texts keep the settings unrounded for the GBARS code, while the widgets below need whole
    // pixels.
    MagicBarTopText[0] = Vb::Str(Settings.playout.MagicBar1Top).trimmed();
    MagicBarTopText[1] = Vb::Str(Settings.playout.MagicBar2Top).trimmed();
    picMagicBar->move(0, int(Vb::roundHalfEven(Settings.playout.MagicBar1Top)));
    picMagicBar2->move(0, int(Vb::roundHalfEven(Settings.playout.MagicBar2Top)));
    picMagicBar->raise();
    picMagicBar2->raise();
}

void frmMovieData::picMagicBar_MouseDown(int which, int y)
{
    MagicBarDragged = which;
    CadmerLoad->widget()->hide();
    MagicBarGrabY = y;
}

void frmMovieData::Picture2_DragDrop(int /*x*/, int y)
{
    CadmerLoad->widget()->show();
    QWidget* bar = MagicBarDragged == 1 ? picMagicBar : MagicBarDragged == 2 ? picMagicBar2 : nullptr;
    if (!bar) return;
    // A bar grabbed 10 rows below its top and dropped at row 30 gets its top at 20. Tops above the
    // preview, below zero, are allowed here; Save sets the limits.
    bar->move(0, y - MagicBarGrabY);
    bar->raise();
}

// Only the widgets move; the settings and the GBARS texts keep their values until Save.
void frmMovieData::Command14_Click()
{
    picMagicBar->move(0, UpperResetTop);
    picMagicBar2->move(0, LowerResetTop);
}

void frmMovieData::Command6_Click()
{
    // The upper bar may not leave a gap above it, nor the lower one below it. The lower limit is
    // 175 - 48 = 127, so a lower bar dropped at 100 is saved at 127 and one at 160 stays.
    if (picMagicBar->y() > 0) picMagicBar->move(0, 0);
    const int lowest = Picture2->height() - picMagicBar2->height();
    if (picMagicBar2->y() < lowest) picMagicBar2->move(0, lowest);
    MagicBarTopText[0] = QString::number(picMagicBar->y());
    MagicBarTopText[1] = QString::number(picMagicBar2->y());
    CurrentIniPath = SettingsFile::editionIni();
    SettingsFile::writeSetting("MagicBar1Top", Settings.playout.MagicBar1Top, picMagicBar->y());
    SettingsFile::writeSetting("MagicBar2Top", Settings.playout.MagicBar2Top, picMagicBar2->y());
    // The -1 is set by chooseOutputDisplay when the output goes to the second display; with Check1
    // ticked it is 0 and nothing is redrawn here.
    if (Settings.playout.ShowMagicBars == 1 && Session.OutputWindowActive == -1 && m_output)
        m_output->showMagicBarsNow();
}

// Works from the saved texts, not the widgets, so a drag not yet saved stays out of the code. Only
// the lower top is scaled: after tops of -40 and 160, 160 * 180 / 175 = 164.57 rounds to 165 and
// the text is "-00400165".
void frmMovieData::ConvertMagicBarValuesToProportionsAndPut()
{
    const QString upper = fourDigits(Vb::Val(MagicBarTopText[0]));
    const QString lower = fourDigits(Vb::Val(MagicBarTopText[1]) * CodeScale / Picture2->height());
    txtalbum->setText(upper + lower);
}
