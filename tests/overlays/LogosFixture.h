#pragma once

#include "BandFixture.h"
#include "overlays/ChannelLogos.h"
#include "support/GifFile.h"

// The output window of BandFixture with its channel logos and a way to lay
// logo files into the data folder.
class LogosFixture : public BandFixture {
protected:
    LogosFixture()
    {
        logos = ChannelLogos::of(window.get());
        QDir().mkpath(data("seq"));
    }

    // A GIF of `frames` frames, 4x4 pixels, under the data folder.
    QString writeGif(const QString& relative, int frames)
    {
        QList<QList<quint8>> pictures;
        for (int f = 0; f < frames; ++f)
            pictures << QList<quint8>(16, quint8(f % 3));
        TempDrives::writeFile(data(relative),
            makeGif(4, 4, pictures, { qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255) }, -1, 10));
        return "C:\\Pellior3\\" + QString(relative).replace('/', '\\');
    }

    // Player calls of the logo and watermark layers, taken from the record.
    QStringList logoCalls()
    {
        QStringList picked;
        for (const QString& call : cadmer->takeCalls())
            for (int layer : { 14, 41, 42, 43, 44 })
                if (call.contains('(' + QString::number(layer) + ',')) picked << call;
        return picked;
    }

    ChannelLogos* logos = nullptr;
};
