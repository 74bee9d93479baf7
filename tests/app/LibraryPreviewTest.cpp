// The library's preview on the real player: a double-clicked file previews and
// the list it came from takes the next pick again.
#include "ProgramFixture.h"

#include "core/AppGlobals.h"
#include "live/LivePanel.h"
#include "playlist/frmMovieData.h"
#include "support/ServeUntil.h"

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QTabWidget>

namespace {

class LibraryPreview : public ProgramFixture {
protected:
    // Double-clicks clip.mp4 in the movies list with library tab `tab` shown: its preview starts.
    QListWidget* previewAClip(int tab)
    {
        App.MediaFilePattern = QStringLiteral("*.MP4");
        place({ QStringLiteral("clip.mp4"), 3 });
        frmMovieData& window = operatorWindow();
        window.RefreshCategories();
        window.SSTab2->setCurrentIndex(tab);
        QListWidget* movies = window.FileForTab[0];
        if (movies->count() == 0) return nullptr;
        movies->setCurrentRow(0);
        window.FileForTab_DblClick(0);
        return movies;
    }
};

TEST_F(LibraryPreview, ListComesBackWhenThePreviewRangeEnds)
{
    for (int tab : { 0, 1 }) {
        SCOPED_TRACE(tab);
        QListWidget* movies = previewAClip(tab);
        ASSERT_NE(movies, nullptr) << "no clip in the list";
        EXPECT_FALSE(movies->isEnabled());
        EXPECT_TRUE(serveUntil([&] { return movies->isEnabled(); }, 8000)) << "the list stays disabled";
        if (tab == 1) {
            EXPECT_TRUE(operatorWindow().cmdAdd->isEnabled());
        }
    }
}

// The preview's stop symbol, the right part of its picture, gives the list
// back at once.
TEST_F(LibraryPreview, StopGivesTheListBack)
{
    QListWidget* movies = previewAClip(0);
    ASSERT_NE(movies, nullptr) << "no clip in the list";
    ASSERT_FALSE(movies->isEnabled());
    auto* panel = operatorWindow().findChild<LivePanel*>();
    ASSERT_NE(panel, nullptr);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(30, 7), panel->picPlayStop->mapToGlobal(QPointF(30, 7)),
        Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(panel->picPlayStop, &release);
    EXPECT_TRUE(movies->isEnabled()) << "the list stays disabled after Stop";
}

}
