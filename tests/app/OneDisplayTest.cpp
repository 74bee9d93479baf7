// With one display the output plays on it: "Play in First Output" stays
// ticked, unticking it says once why, and its caption reads on its panel.
#include "ProgramFixture.h"

#include "platform/MessageSink.h"
#include "playlist/frmMovieData.h"

#include <QCheckBox>
#include <QGuiApplication>

namespace {

class OneDisplay : public ProgramFixture { };

TEST_F(OneDisplay, TheOutputStaysOnTheOnlyDisplay)
{
    ASSERT_EQ(QGuiApplication::screens().size(), 1);
    frmMovieData& window = operatorWindow();
    EXPECT_TRUE(window.Check1->isChecked());
    for (int i = 0; i < 2; ++i)
        window.Check1->setChecked(false);
    EXPECT_TRUE(window.Check1->isChecked());
    EXPECT_EQ(MessageSink::shown(), QStringList { "There is no second display: the output plays on this screen." });

    const QPalette look = window.Check1->palette();
    const qreal text = look.color(QPalette::WindowText).lightnessF();
    const qreal back = window.Picture10->palette().color(QPalette::Window).lightnessF();
    EXPECT_GT(std::abs(text - back), 0.4) << "the caption does not stand out from its panel";
}

}
