#include "distribution/CaptionTrack.h"
#include "distribution/SubtitleFile.h"

#include <gtest/gtest.h>

namespace {

struct Case {
    const char* name;
    QByteArray bytes;
    QList<Caption> captions; // none: damaged
};

}

// SubRip and WebVTT in UTF-8 or Windows-1252, and what makes a file damaged.
TEST(SubtitleFile, ReadsBothFormsInEitherEncodingAndRefusesADamagedOne)
{
    const QList<Case> cases {
        { "srt in UTF-8, out of order", "2\r\n00:00:03,000 --> 00:00:04,500\r\nZwei \xc3\xa9t\xc3\xa9\r\n\r\n1\r\n00:00:01,250 --> 00:00:02,000\r\nOne\r\ntwo lines\r\n",
            { { 1250, 2000, "One\ntwo lines" }, { 3000, 4500, "Zwei \u00e9t\u00e9" } } },
        { "srt in Windows-1252", "1\n00:01:00,000 --> 00:01:01,000\nCaf\xe9 \x93quoted\x94\n",
            { { 60000, 61000, "Caf\u00e9 \u201cquoted\u201d" } } },
        { "vtt with a header, settings and short times", "\xef\xbb\xbfWEBVTT\n\nNOTE a note\n\n00:05.000 --> 00:06.000 align:center\nHi\n\ncue-2\n01:00:00.000 --> 01:00:00.500\nLate\n",
            { { 5000, 6000, "Hi" }, { 3600000, 3600500, "Late" } } },
        { "a timing that does not read", "1\n00:00:01,000 -> 00:00:02,000\nx\n", {} },
        { "an end before its start", "1\n00:00:05,000 --> 00:00:02,000\nx\n", {} },
        { "no cue", "WEBVTT\n\n", {} },
        { "seconds past 59", "1\n00:00:75,000 --> 00:00:76,000\nx\n", {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<QList<Caption>> read = SubtitleFile::parse(c.bytes);
        ASSERT_EQ(read.has_value(), !c.captions.isEmpty());
        if (!read) continue;
        ASSERT_EQ(read->size(), c.captions.size());
        for (int i = 0; i < read->size(); ++i) {
            EXPECT_EQ((*read)[i].startMs, c.captions[i].startMs);
            EXPECT_EQ((*read)[i].endMs, c.captions[i].endMs);
            EXPECT_EQ((*read)[i].text, c.captions[i].text);
        }
    }
}

// An entry's captions stand at its clip's times from its From point and its
// air time on, end at its To point, and the next entry clears what is left.
TEST(CaptionTrack, PlacesAnEntrysCaptionsFromItsFromPointAndClearsThemAtItsEnd)
{
    CaptionTrack track;
    const QList<Caption> clip { { 1000, 2000, "before From" }, { 4000, 6000, "across From" },
        { 7000, 8000, "inside" }, { 8500, 9500, "across To" }, { 9500, 9900, "after To" } };
    // On air at 100 s, from 5 s to 9 s of the clip.
    track.entryOnAir(100000, clip, 5000, 9000);
    const QList<Caption> placed = track.between(0, 1000000);
    ASSERT_EQ(placed.size(), 3);
    EXPECT_EQ(placed[0].startMs, 100000);
    EXPECT_EQ(placed[0].endMs, 101000);
    EXPECT_EQ(placed[1].startMs, 102000);
    EXPECT_EQ(placed[1].endMs, 103000);
    EXPECT_EQ(placed[2].startMs, 103500);
    EXPECT_EQ(placed[2].endMs, 104000);
    EXPECT_EQ(track.at(102500), "inside");
    EXPECT_EQ(track.at(104000), "");

    // The next entry at 102.5 s, a clip without captions.
    track.entryOnAir(102500, {}, 0, 0);
    EXPECT_EQ(track.at(102400), "inside");
    EXPECT_EQ(track.at(102500), "");
    EXPECT_EQ(track.between(102500, 1000000).size(), 0);
    track.forget(102000);
    EXPECT_EQ(track.between(0, 1000000).size(), 1);
}
