#pragma once

#include "overlays/ScrollAdFiles.h"

// The scroll band's reader of the ad and ad-group files.
class AdFilesForBand : public ScrollAdFiles {
public:
    int groupRecordCount(const QString& path) override;
    ScrollGroupEntry groupEntry(const QString& path, int record) override;
    StripAdFileView readStripAd(const QString& path) override;
    // The ad builder's preview calls it too, through ScrollAdFiles::get().
    void ApplyTemplateText(const QString& flashFile, FlashMovie& movie) override;
};
