#include "news/NewsLines.h"

#include "OnAirFixture.h"
#include "engine/NewsLink.h"
#include "news/InfoLineMessage.h"
#include "render/BandText.h"
#include "support/LoggedLines.h"

#include <QTextCursor>

namespace {

class NewsLinesTest : public OnAirFixture {
protected:
    NewsLinesTest()
    {
        Settings.news.InfoLine1show = 1;
        Settings.news.InfoLine1Top = 400;
        Settings.news.InfoLine1Height = 40;
        Settings.news.InfoLine1Speed = 3;
        Settings.news.InfoLine1Trans = 255;
        Settings.news.ENDPOINTRTF1 = "-1200";
    }

    // Messages of line n with their end points (0 = no end-point file).
    void messages(int n, std::initializer_list<std::pair<const char*, int>> list)
    {
        for (const auto& [name, end] : list) {
            writeRtf(QString("Info%1/%2.RTF").arg(n).arg(name), name);
            if (end != 0) write(QString("Info%1/%2.txt").arg(n).arg(name), QByteArray::number(end) + "\r\n");
        }
    }
    NewsLines& lines() { return *NewsLines::of(window.get()); }
};

}

TEST_F(NewsLinesTest, RefreshRendersEachLinesFirstPair)
{
    messages(1, { { "A", -800 }, { "B", -500 }, { "C", -300 } });
    Settings.news.InfoLine3show = 1;
    Settings.news.InfoLine3Height = 30;
    messages(3, { { "X", -1200 } });
    load(); // the load refreshes
    EXPECT_EQ(lines().picInfoLine[0].size(), QSize(1300, 40));
    EXPECT_EQ(lines().picInfoLine[2].size(), QSize(2400, 30)); // one message drawn twice
    Links::call(&NewsLink::RefreshInfoLines);
    EXPECT_EQ(cadmer->takeCalls(),
        QStringList({ "LayerCommand(19, \"L1\", 802, 0, 0, 0, 0, 0, 0, 0, 0)",
            "LayerCommand(21, \"L3\", 1202, 0, 0, 0, 0, 0, 0, 0, 0)" }));
    EXPECT_EQ(lines().InfoLineEndPoints[0], QList<qint32>({ -800, -500, -300 }));
}

TEST_F(NewsLinesTest, StartSendsBandAndMessageForEachKindAndSpeedSign)
{
    messages(1, { { "A", -800 }, { "B", -500 } });
    QImage band(720, 40, QImage::Format_RGB32);
    band.fill(Qt::blue);
    band.save(data("skins/Gradient1.bmp"));
    load();
    Links::call(&NewsLink::tmrFlashNews_START, 0);
    QStringList calls = callsOn(15);
    ASSERT_EQ(calls.size(), 26); // the first start fades in 0, 10, ... 250
    EXPECT_EQ(calls.first(), "SetPictureLayer(15, Picture(720x40), 0, 400, 1048592, 0, 0, 0)");
    EXPECT_EQ(calls.last(), "SetPictureLayer(15, Picture(720x40), 0, 400, 1048592, 250, 0, 0)");
    Settings.news.InfoLine1Speed = -3;
    Links::call(&NewsLink::tmrFlashNews_START, 0);
    EXPECT_EQ(cadmer->takeCalls(),
        QStringList({ "SetPictureLayer(15, Picture(720x40), 0, 400, 1048592, 255, 0, 0)",
            "SetPictureLayer(19, Picture(1300x40), -1200, 400, 0, 255, 3, 0)" }));

    // The PNG band: cleared and started looping at the first start, placed again afterwards.
    Settings.news.InfoLine1Speed = 3;
    Settings.news.ShowNewsbar1 = 2;
    lines().InfoLineStarted[0] = 0;
    Links::call(&NewsLink::tmrFlashNews_START, 0);
    EXPECT_EQ(cadmer->takeCalls(),
        QStringList({ "SetSequenceLayer(15, \"\", 0, 0, 0, 0, 0)",
            "SetSequenceLayer(15, \"C:\\Pellior3\\Skins\\InfoBarPNG1\\*.png\", 0, 400, 0, 255, 1)",
            "SetLayerAlpha(15, 255)", "SetPictureLayer(19, Picture(1300x40), 0, 400, 0, 255, -3, 0)" }));
    Links::call(&NewsLink::tmrFlashNews_START, 0);
    EXPECT_EQ(cadmer->takeCalls().first(), "SetLayerRect(15, 0, 400, 720, 40, 1, 1)");

    // A line not in use, and an index out of range, do nothing.
    Links::call(&NewsLink::tmrFlashNews_START, 1);
    Links::call(&NewsLink::tmrFlashNews_START, 4);
    EXPECT_TRUE(cadmer->takeCalls().isEmpty());
    EXPECT_EQ(Links::call(&NewsLink::InfoLineStarted, 1), 1);
}

TEST_F(NewsLinesTest, PassEndsAdvanceAndWrap)
{
    messages(1, { { "A", -800 }, { "B", -500 }, { "C", -300 } });
    load();
    lines().InfoLineStarted[0] = 1; // no fade
    const QList<QSize> pairs = { QSize(800, 40), QSize(1100, 40), QSize(1300, 40) }; // B+C, C+A, A+B
    for (const QSize& size : pairs) {
        emit cadmer->LayerPassEnded(19);
        EXPECT_EQ(lines().picInfoLine[0].size(), size);
        EXPECT_EQ(callsOn(19).last(),
            QString("SetPictureLayer(19, Picture(%1x40), 0, 400, 0, 255, -3, 0)").arg(size.width()));
    }
    EXPECT_EQ(lines().InfoLineIndex[0], 0);

    // Hidden: bands, then messages, and pass ends change nothing.
    Links::call(&NewsLink::HideInfoLinesOnly);
    EXPECT_EQ(cadmer->takeCalls(),
        QStringList({ "SetLayerAlpha(15, 0)", "SetLayerAlpha(16, 0)", "SetLayerAlpha(17, 0)",
            "SetLayerAlpha(18, 0)", "SetLayerAlpha(19, 0)", "SetLayerAlpha(20, 0)", "SetLayerAlpha(21, 0)",
            "SetLayerAlpha(22, 0)" }));
    emit cadmer->LayerPassEnded(19);
    EXPECT_EQ(lines().InfoLineIndex[0], 0);
    EXPECT_TRUE(cadmer->takeCalls().isEmpty());
    // A start runs it again.
    Links::call(&NewsLink::tmrFlashNews_START, 0);
    emit cadmer->LayerPassEnded(19);
    EXPECT_EQ(lines().InfoLineIndex[0], 1);
}

TEST_F(NewsLinesTest, AnEmptyFolderSkipsOnlyItsLine)
{
    Settings.news.InfoLine2show = 1;
    Settings.news.InfoLine3show = 1;
    Settings.news.InfoLine3Height = 20;
    messages(1, { { "A", -100 } });
    messages(3, { { "C", -200 }, { "D", -300 } });
    load();
    EXPECT_TRUE(lines().InfoLineFiles[1].isEmpty());
    EXPECT_EQ(lines().InfoLineFiles[2].size(), 2);
    EXPECT_EQ(lines().picInfoLine[2].size(), QSize(500, 20));
    // The empty line shows its band alone and no pass end of it brings a message.
    lines().InfoLineStarted[1] = 1;
    Links::call(&NewsLink::tmrFlashNews_START, 1);
    EXPECT_TRUE(callsOn(20).isEmpty());
    emit cadmer->LayerPassEnded(20);
    EXPECT_TRUE(MessageSink::shown().isEmpty());
    EXPECT_EQ(lines().SupressInofLines, 0);
}

TEST_F(NewsLinesTest, MessagesWithoutEndPointsAndOfOtherKinds)
{
    messages(1, { { "A", 0 }, { "B", 0 } });
    write("Info1/C.bmp", "BM");
    load();
    EXPECT_TRUE(lines().picInfoLine[0].isNull()); // width 0
    EXPECT_EQ(lines().InfoLineFiles[0].size(), 3);
    EXPECT_EQ(lines().InfoLineEndPoints[0], QList<qint32>({ 0, 0, 0 }));
}

TEST_F(NewsLinesTest, AnIndexOutsideTheListsShowsTheFormatMessage)
{
    messages(1, { { "A", -100 } });
    load();
    lines().RenderInfoLineFile(1, 5);
    EXPECT_EQ(MessageSink::shown(),
        QStringList(
            { "Info Line Format has changed... \r\nMake Infolines as per new format in News Based Items and "
              "Enjoy unlimited News Lines!" }));
    EXPECT_EQ(lines().SupressInofLines, 1);
}

// The second message begins where the first one's text ends when its end
// point is that text's width as the renderer lays it out.
TEST_F(NewsLinesTest, TheNextMessageFollowsDirectly)
{
    writeRtf("Info1/A.RTF", "Headline one");
    writeRtf("Info1/B.RTF", "Second");
    load();
    InfoLineRenderer& r = lines().renderer();
    r.LoadInfoLineFile(win("Info1/A.RTF"));
    std::unique_ptr<QTextDocument> a(r.box().clone());
    a->setDocumentMargin(0);
    const int widthA = int(std::ceil(a->idealWidth()));
    write("Info1/A.txt", QByteArray::number(-widthA) + "\r\n");
    write("Info1/B.txt", "-200\r\n");
    Links::call(&NewsLink::RefreshInfoLines);
    const QImage& picture = lines().picInfoLine[0];
    ASSERT_EQ(picture.width(), widthA + 200);
    const auto columnLit = [&](int x) {
        for (int y = 0; y < picture.height(); ++y)
            if (qGray(picture.pixel(x, y)) > 128) return true;
        return false;
    };
    int lastOfA = -1, firstOfB = -1;
    for (int x = 0; x < widthA; ++x)
        if (columnLit(x)) lastOfA = x;
    for (int x = widthA; x < picture.width() && firstOfB < 0; ++x)
        if (columnLit(x)) firstOfB = x;
    ASSERT_GE(lastOfA, 0);
    ASSERT_GE(firstOfB, widthA);
    EXPECT_GE(lastOfA, widthA - 4); // A's text runs to its end point
    EXPECT_LE(firstOfB, widthA + 4); // and B's starts right there
}

TEST_F(NewsLinesTest, MessagesLoadByKindKeepingWhatTheyDoNotSet)
{
    InfoLineMessage::writeSingleLine(
        win("Info1/NOON.UTF"), "Noon news", { "DejaVu Sans", 0x0000FF, 24, true });
    write("Info1/late.utf", "Late news\r\n");
    write("Info1/NEWS0001.rss", "\xEF\xBB\xBFRain expected\n");
    write("Info1/PIC.bmp", "BM");
    InfoLineRenderer r;
    r.LoadInfoLineFile(win("Info1/NOON.UTF"));
    QTextCursor at(const_cast<QTextDocument*>(&r.box()));
    at.movePosition(QTextCursor::NextCharacter);
    EXPECT_EQ(r.box().toPlainText(), "Noon news");
    EXPECT_EQ(at.charFormat().foreground().color(), QColor(255, 0, 0));
    EXPECT_EQ(at.charFormat().fontPointSize(), 24);
    EXPECT_EQ(at.charFormat().fontWeight(), QFont::Bold);
    // A lower-case .utf finds no font file and keeps the last single-line font.
    r.LoadInfoLineFile(win("Info1/late.utf"));
    EXPECT_EQ(r.box().toPlainText(), "Late news");
    EXPECT_EQ(r.unicodeFont().size, 24);
    // A vanished single-line file shows the last single-line text again.
    r.LoadInfoLineFile(win("Info1/GONE.UTF"));
    EXPECT_EQ(r.box().toPlainText(), "Late news");
    // Another kind loads nothing.
    r.LoadInfoLineFile(win("Info1/PIC.bmp"));
    EXPECT_EQ(r.box().toPlainText(), "Late news");
    r.LoadInfoLineFile(win("Info1/NEWS0001.rss"));
    QTextCursor head(const_cast<QTextDocument*>(&r.box()));
    head.movePosition(QTextCursor::NextCharacter);
    EXPECT_EQ(r.box().toPlainText(), "Rain expected");
    EXPECT_EQ(head.charFormat().foreground().color(), QColor(Qt::white));
    EXPECT_EQ(head.charFormat().fontPointSize(), 13);
    EXPECT_EQ(head.charFormat().fontWeight(), QFont::Bold);
}

// A message longer than a line shows is cut to what a band shows, and a file
// far larger than any message is refused: both logged once with the file's
// name, and the line goes on air with the rest of its messages.
TEST_F(NewsLinesTest, LongMessagesAreCutAndHugeOnesRefusedWithTheFileLogged)
{
    QByteArray words;
    while (words.size() < 256 * 1024)
        words += "Council approves the new bridge as rain is expected tonight. ";
    writeRtf("Info1/LONG.RTF", QString::fromLatin1(words));
    write("Info1/LONG.txt", "-2000000\r\n");
    write("Info1/HUGE.RTF", "{\\rtf1 " + QByteArray(8 << 20, 'z') + "\\par}");
    writeRtf("Info1/SHORT.RTF", "Short");
    write("Info1/SHORT.txt", "-300\r\n");
    const LoggedLines log;
    load();
    for (int pass = 0; pass < 3; ++pass)
        for (int i = 0; i < 3; ++i)
            lines().RenderInfoLineFile(1, i);
    EXPECT_EQ(log.with("LONG.RTF").size(), 1) << log.all().join('\n').toStdString();
    EXPECT_EQ(log.with("HUGE.RTF").size(), 1);
    InfoLineRenderer renderer;
    renderer.LoadInfoLineFile(win("Info1/LONG.RTF"));
    EXPECT_EQ(renderer.box().characterCount(), BandText::MostCharacters + 1);
    EXPECT_TRUE(renderer.box().toPlainText().startsWith("Council approves"));
    lines().RenderInfoLineFile(1, 1); // LONG, then SHORT
    EXPECT_EQ(lines().picInfoLine[0].width(), 65534);
}
