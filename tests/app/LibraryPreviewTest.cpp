// The library's preview on the real player: a double-clicked file previews and
// the list it came from takes the next pick again.
#include "ProgramFixture.h"

#include "core/AppGlobals.h"
#include "live/LivePanel.h"
#include "playlist/frmMovieData.h"
#include "support/ServeUntil.h"

#include <QListWidget>
#include <QTabWidget>
#include <QApplication>
#include <QLabel>
#include <QMouseEvent>

namespace {

class LibraryPreview : public ProgramFixture { };

TEST_F(LibraryPreview, ListComesBackWhenThePreviewRangeEnds)
{
    App.MediaFilePattern = QStringLiteral("*.MP4");
    for (int tab : { 0, 1 }) {
        SCOPED_TRACE(tab);
        place({ QStringLiteral("clip.mp4"), 3 });
        frmMovieData& window = operatorWindow();
        window.RefreshCategories();
        window.SSTab2->setCurrentIndex(tab);
        QListWidget* movies = window.FileForTab[0];
        ASSERT_GT(movies->count(), 0);
        movies->setCurrentRow(0);
        window.FileForTab_DblClick(0);
        EXPECT_FALSE(movies->isEnabled());
        EXPECT_TRUE(serveUntil([&] { return movies->isEnabled(); }, 8000)) << "the list stays disabled";
        if (tab == 1) EXPECT_TRUE(window.cmdAdd->isEnabled());
    }
}

// The preview's stop symbol, the right part of its picture, gives the list
// back at once.
TEST_F(LibraryPreview, StopGivesTheListBack)
{
    App.MediaFilePattern = QStringLiteral("*.MP4");
    place({ QStringLiteral("clip.mp4"), 3 });
    frmMovieData& window = operatorWindow();
    window.RefreshCategories();
    window.SSTab2->setCurrentIndex(0);
    QListWidget* movies = window.FileForTab[0];
    ASSERT_GT(movies->count(), 0);
    movies->setCurrentRow(0);
    window.FileForTab_DblClick(0);
    ASSERT_FALSE(movies->isEnabled());
    auto* panel = window.findChild<LivePanel*>();
    ASSERT_NE(panel, nullptr);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(30, 7), panel->picPlayStop->mapToGlobal(QPointF(30, 7)),
        Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(panel->picPlayStop, &release);
    EXPECT_TRUE(movies->isEnabled()) << "the list stays disabled after Stop";
}

}
