// The library's preview on the real player: a double-clicked file previews and
// the list it came from takes the next pick again.
#include "ProgramFixture.h"

#include "core/AppGlobals.h"
#include "playlist/frmMovieData.h"
#include "support/ServeUntil.h"

#include <QListWidget>
#include <QTabWidget>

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

}
