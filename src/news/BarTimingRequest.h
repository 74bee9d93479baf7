#pragma once

#include <QString>
#include <functional>

// What the animated-bar preview needs to open on a bar: the text's place,
// font and in/out seconds and the frame file. The preview's window lives in
// a later library and registers its opener at start-up.
struct BarTimingRequest {
    QString mode; // "BREAKING", "NOWNEXT", "NOWONLY", "BACKIN"
    QString textTop, textLeft;
    QString fontName, fontSize;
    QString inSeconds, outSeconds;
    QString frameFile;
};

namespace BarPreview {
using Opener = std::function<void(const BarTimingRequest&)>;
void setOpener(Opener opener);
// Opens the preview; without a registered opener, nothing happens.
void open(const BarTimingRequest& request);
}
