#pragma once

#include <QString>
#include <functional>

// The writers of the chroma keys of live inputs 1-4 and of MontageBG, each key
// written to [General] of CurrentIniPath with its Settings field set right after.
namespace ChromaKeys {

// Input i + 1's keys in this order: chromaImage<n> (spelt with a lower-case c),
// ChromaColor<n> (the colour as decimal text), ChromaTolerance<n> (the
// tolerance text's leading number, rounded). `afterImage` runs between the
// image and the colour (the live views panel puts the background on air there).
// An index outside 0-3 writes nothing.
void save(int i, const QString& image, qint32 colour, const QString& tolerance,
    const std::function<void()>& afterImage = {});

void saveMontageBG(const QString& path);

}
