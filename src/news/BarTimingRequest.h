#pragma once

#include <QString>
#include <functional>
#include <optional>

// What passes between the animated-bar preview and the window that keeps a
// bar's values: the text's place, font and in/out seconds and the frame file.
struct BarTimingRequest {
    QString mode; // "BREAKING", "NOWONLY", "NOWNEXT", "BACKIN"
    QString textTop, textLeft;
    QString fontName, fontSize;
    QString inSeconds, outSeconds; // of the "now" text
    QString nextInSeconds, nextOutSeconds; // NOWNEXT only
    QString frameFile;
};

// The window that keeps one mode's values: the preview reads its boxes at
// every start and hands back what OK confirms.
struct BarTimingOwner {
    // The owner's boxes as they stand; nullopt while the owner is not loaded.
    std::function<std::optional<BarTimingRequest>()> values;
    // OK: margins, seconds and the file into the owner's boxes.
    std::function<void(const BarTimingRequest&)> take;
};

namespace BarPreview {
void setOwner(const QString& mode, BarTimingOwner owner);
std::optional<BarTimingRequest> ownerValues(const QString& mode);
// Hands the confirmed values to the owner of their mode; false without one.
bool reply(const BarTimingRequest& confirmed);
// Shows the preview (loading it when needed) filled from the request.
void open(const BarTimingRequest& request);
// The file browser's road: the preview on a newly chosen file. An open
// preview of that mode only takes the file; otherwise it opens with the
// owner's values and the file.
void openOnFile(const QString& mode, const QString& file);
}
