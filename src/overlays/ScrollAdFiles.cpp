/*
 * Holds the one ad file reader that callers share through get(), with an empty reader standing in
 * until install() supplies another.
 */
#include "ScrollAdFiles.h"

namespace {
// The reader before the ads library installs its own: no group holds an ad.
class NoAdFiles : public ScrollAdFiles {
public:
    int groupRecordCount(const QString&) override { return 0; }
    ScrollGroupEntry groupEntry(const QString&, int) override { return {}; }
    StripAdFileView readStripAd(const QString&) override { return {}; }
    void ApplyTemplateText(const QString&, FlashMovie&) override { }
};

std::unique_ptr<ScrollAdFiles>& installed()
{
    static std::unique_ptr<ScrollAdFiles> files;
    return files;
}
}

ScrollAdFiles::~ScrollAdFiles() = default;

ScrollAdFiles& ScrollAdFiles::get()
{
    std::unique_ptr<ScrollAdFiles>& files = installed();
    if (!files) files = std::make_unique<NoAdFiles>();
    return *files;
}

// Takes ownership and destroys the previous reader, so a reference obtained earlier from get()
// must not be used afterwards.
void ScrollAdFiles::install(std::unique_ptr<ScrollAdFiles> files) { installed() = std::move(files); }
