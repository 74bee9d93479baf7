// A push's MPEG-TS through the cue filter keeps its picture and its sound:
// the filter adds the cue PID and its sections, and takes nothing away.
#include "distribution/TsCueFilter.h"
#include "support/MediaClip.h"
#include "support/OutsideMeter.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(TsCueFilter, APushKeepsItsSoundThroughTheFilter)
{
    QTemporaryDir dir;
    const QString source = dir.filePath("pushed.ts");
    ClipRecipe recipe;
    recipe.seconds = 4;
    recipe.lufs = -20;
    ASSERT_TRUE(makeClip(source, recipe));
    QFile in(source);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    const QByteArray stream = in.readAll();

    TsCueFilter filter;
    filter.setStreamZero(0);
    filter.cue(1, 1000, 2.0);
    QByteArray passed;
    // In pieces of the sizes a pipe hands on, not on packet bounds.
    for (qsizetype at = 0; at < stream.size(); at += 65531) {
        QByteArray out;
        filter.pass(stream.constData() + at, size_t(std::min<qsizetype>(65531, stream.size() - at)), out);
        passed += out;
    }
    const QString filtered = dir.filePath("filtered.ts");
    QFile out(filtered);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(passed);
    out.close();

    const OutsideMeter::Reading before = OutsideMeter::ffmpeg(source);
    const OutsideMeter::Reading after = OutsideMeter::ffmpeg(filtered);
    ASSERT_TRUE(before.ok) << "the source";
    ASSERT_TRUE(after.ok) << "through the filter";
    EXPECT_NEAR(after.integrated, before.integrated, 0.5);
    EXPECT_GT(passed.size(), stream.size() * 9 / 10);
}
