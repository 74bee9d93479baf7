#include "OperatorToolsFixture.h"
#include "tools/frmToolsGoto.h"

#include <QLabel>
#include <QPushButton>
#include <QTimer>

class ShortcutBarTest : public OperatorToolsFixture {
protected:
    ShortcutBarTest()
    {
        // Each read of the statistics adds 100 ticks of which `busy` were busy.
        frmToolsGoto::StatSource = [this] {
            total += 100;
            busyTotal += busy;
            return QByteArray("cpu  1 1 1 1\ncpu0 ") + QByteArray::number(busyTotal) + " 0 0 "
                + QByteArray::number(total - busyTotal) + " 0 0 0\n";
        };
    }
    ~ShortcutBarTest() override { frmToolsGoto::StatSource = clsCPUUsage::readProcStat; }

    frmToolsGoto* bar() { return Forms::find<frmToolsGoto>("frmToolsGoto"); }
    quint64 total = 0, busyTotal = 0;
    int busy = 0;
};

TEST_F(ShortcutBarTest, FigureIsAQuarterOfTheLoadPlusTwo)
{
    const std::pair<int, const char*> cases[]
        = { { 0, "CPU : 2%" }, { 3, "CPU : 2%" }, { 4, "CPU : 3%" }, { 100, "CPU : 27%" } };
    for (const auto& [usage, text] : cases)
        EXPECT_EQ(frmToolsGoto::loadText(usage), text) << usage;
}

TEST_F(ShortcutBarTest, LoadsHiddenWithTheOperatorWindowAndMeasuresOnlyWhileShown)
{
    window();
    ASSERT_NE(bar(), nullptr);
    EXPECT_FALSE(bar()->isVisible());
    EXPECT_EQ(bar()->x(), 366);
    // Hidden, the bar takes no samples: nothing wakes for it.
    EXPECT_FALSE(bar()->Timer1->isActive());
    EXPECT_EQ(bar()->lblCPU->text(), "CPU%");
    EXPECT_EQ(total, 100u); // the meter's first sample, as it was made

    // Shown, it opens on a figure of the time since, and refreshes from then on.
    busy = 40;
    auto* shortCuts = window().findChild<QPushButton*>("cmdShortCuts");
    ASSERT_NE(shortCuts, nullptr);
    shortCuts->click();
    EXPECT_TRUE(bar()->isVisible());
    EXPECT_EQ(bar()->lblCPU->text(), "CPU : 12%");
    EXPECT_TRUE(bar()->Timer1->isActive());
    EXPECT_EQ(bar()->windowTitle(), QString(25, ' ') + "Short Cuts to Options");
    busy = 100;
    bar()->Timer1_Timer();
    EXPECT_EQ(bar()->lblCPU->text(), "CPU : 27%");
    bar()->hide();
    EXPECT_FALSE(bar()->Timer1->isActive());

    bar()->Command3->click();
    EXPECT_NE(Forms::find("frmCat"), nullptr);
    bar()->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(bar(), nullptr);
    shortCuts->click();
    ASSERT_NE(bar(), nullptr);
    EXPECT_TRUE(bar()->isVisible());
    EXPECT_TRUE(bar()->Timer1->isActive());
}
