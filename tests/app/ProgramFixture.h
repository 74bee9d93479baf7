#pragma once

#include "common/TempDrives.h"
#include "core/PlaylistEntry.h"

#include <QImage>
#include <QList>
#include <QString>
#include <gtest/gtest.h>

class CadmerPlayer;
class frmMovieData;
class frmPlay;

// Texts as the failure messages print them.
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

// The whole program as main() starts it, on the real player: a news-edition
// data folder C:\Pellior3 under private drives with its sub-folders, a 720 x 540
// output, clips made with ffmpeg in C:\Media\Movies (category 1) and
// C:\Media\Ads (spot ads), the program registered and the operator window
// loaded. A test sets what it needs, queues its clips and presses Start Play.
class ProgramFixture : public testing::Test {
protected:
    ProgramFixture();
    ~ProgramFixture() override;

    // One entry of the queue: a clip of `seconds` in the movie folder, or a
    // spot ad in the ad folder, made once per run and copied in.
    struct Clip {
        QString file;
        int seconds = 2;
        bool spotAd = false;
    };
    // The clip's file in its folder and its playlist entry (whole clip, start time 10:00).
    PlaylistEntry place(const Clip& clip);
    // Writes `clips` as PlayList.Ref and shows it in the operator window's grid.
    void queue(const QList<Clip>& clips);
    // Start Play with the output on the first display; the output window, or a failed test.
    frmPlay& startPlay();
    // Stop on the operator window.
    void stop();

    frmMovieData& operatorWindow();
    frmPlay* output() const;
    CadmerPlayer& player() const;
    // The next composed output frame.
    QImage frame() const;
    // The delayed re-show of the overlays, run now as its timer would when it
    // is armed (while a test serves events the timer may have run it already).
    void reshowOverlays() const;
    // The queue's count of records (the entry on air is record 1).
    int queued() const;

    // A local path below the data folder, and a file written there.
    QString data(const QString& relative) const;
    void write(const QString& relative, const QByteArray& bytes) const;

    // Pixels of `area` whose grey level is above `level`.
    static int brightPixels(const QImage& frame, QRect area, int level = 200);

    TempDrives drives;
};
