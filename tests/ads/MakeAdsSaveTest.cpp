// The builder's Save: the ad file byte for byte, its text companions, the
// refusals, the columns kept within their widths and the default layout.
#include "MakeAdsFixture.h"
#include "overlays/StripAdTextPicture.h"
#include "platform/ProfileFile.h"
#include "render/RichText.h"
#include "platform/VbValue.h"

#include <QFile>
#include <QTextDocument>
#include <QtEndian>
#include <cstring>

namespace {

// One 264-byte slot packed by hand: box/top, 120 blank-padded characters,
// end point/effect, seconds/graphic top, background colour, then zeros.
QByteArray slot(qint16 topOrBox, const QString& text, double endPointOrEffect, qint16 seconds, double back)
{
    // Numbers are stored little-endian at fixed offsets: text at 2 to 121, the first double at
    // 122, seconds at 130, the second double at 132 to 139. Bytes 140 to 263 stay zero from the
    // fill, so comparing whole files checks that tail as well.
    QByteArray bytes(264, '\0');
    auto put16 = [&](int at, qint16 v) { qToLittleEndian<qint16>(v, bytes.data() + at); };
    auto putDouble = [&](int at, double v) {
        quint64 bits;
        std::memcpy(&bits, &v, 8);
        qToLittleEndian<quint64>(bits, bytes.data() + at);
    };
    put16(0, topOrBox);
    const QByteArray chars = text.leftJustified(120, ' ').toLatin1();
    std::memcpy(bytes.data() + 2, chars.constData(), 120);
    putDouble(122, endPointOrEffect);
    put16(130, seconds);
    putDouble(132, back);
    return bytes;
}

// The layout of the file format's worked example, column by column.
const QString ExampleLayout = QStringLiteral("075-0450-02-00000-00720-00100-") + QString(24, ' ') + "0050"
    + "0000" + "0010" + "250" + "250" + "0" + QStringLiteral("Arial").leftJustified(36, ' ') + "16777215"
    + "20" + "1";

class MakeAdsSave : public MakeAdsFixture {
protected:
    // The worked example's values, set through the builder's own controls.
    void fillExample()
    {
        nameAd("Bakery");
        // Each value returns in ExampleLayout padded to its column: 75 as "075", 450 as "0450",
        // speed 2 as "02", 720 as "00720", 100 as "00100", 50 as "0050". Slider2's 10 appears
        // twice, as "0010" in the text and as the number that opens the first record.
        window->Slider4->setValue(75);
        window->Slider5->setValue(450);
        window->txtScrollSpeed->setText("2");
        window->Slider7->setValue(720);
        window->Slider8->setValue(100);
        window->Slider9->setValue(50);
        window->Slider2->setValue(10);
        window->sldAlphaG->setValue(250);
        window->sldAlphaT->setValue(250);
        window->cmbFont->setEditText("Arial");
        window->lblutfcolor->setText("16777215");
        QFont font = window->txtUNICODE->font();
        font.setPointSize(20);
        font.setBold(true);
        window->txtUNICODE->setFont(font);
        window->lblBackColor->setText("1048592");
        window->RichTextBox1->setPlainText("Fresh bread daily");
        window->lblEndPoint->setText("-400");
    }

    QByteArray adFile(const QString& name) const { return TempDrives::readFile(data("ads/" + name)); }
};

}

// An ad without graphics still has two records: the layout and one named "None" with effect 1 and
// 1 second. The text goes to the .mt file as RTF, and with chkUnicode left off no .mt.UTF file
// appears.
TEST_F(MakeAdsSave, TextAdIsTheFileFormatsWorkedExample)
{
    fillExample();
    window->Command4_Click();

    EXPECT_EQ(MessageSink::shown(), QStringList());
    EXPECT_EQ(
        adFile("Bakery.ad"), slot(10, ExampleLayout, -400, 0, 1048592) + slot(1, "None", 1.0, 1, 1048592));
    EXPECT_TRUE(adFile("Bakery.mt").startsWith("{\\rtf"));
    EXPECT_TRUE(adFile("Bakery.mt").contains("Fresh bread daily"));
    EXPECT_FALSE(QFile::exists(data("ads/Bakery.mt.UTF")));
}

TEST_F(MakeAdsSave, ThreeGraphicAdAndItsSingleLineText)
{
    fillExample();
    window->chkUnicode->setChecked(true);
    window->txtUNICODE->setText("Caf\u00e9 \u0905 open");
    // The third argument comes back as the record's seconds and the fourth as its effect: 5 and 12
    // here give slot(0, "left.jpg", 12, 5, ...). The first is the box number that opens the
    // record.
    addGraphic(0, "left.jpg", 5, 12);
    addGraphic(1, "middle.gif", 8, 3);
    addGraphic(2, "right.bmp", 4, 0);
    window->Command4_Click();

    QString layout = ExampleLayout;
    // Character 72 is the flag before the font name: 30 + 24 + 4 + 4 + 4 + 3 + 3 = 72 characters
    // precede it. Ticking chkUnicode turns it from 0 to 1 and changes nothing else in the layout.
    layout[72] = '1';
    EXPECT_EQ(adFile("Bakery.ad"),
        slot(10, layout, -400, 0, 1048592) + slot(0, "left.jpg", 12, 5, 1048592)
            + slot(1, "middle.gif", 3, 8, 1048592) + slot(2, "right.bmp", 0, 4, 1048592));
    // One line in the system code page: what it cannot hold becomes "?".
    EXPECT_EQ(adFile("Bakery.mt.UTF"), QByteArray("Caf\xe9 ? open\r\n"));

    // Saved again with one graphic, the file holds two records.
    window->MSFlexGrid1->setRow(3);
    window->cmdDel_Click();
    window->MSFlexGrid1->setRow(2);
    window->cmdDel_Click();
    window->Command4_Click();
    // Two slots of 264 make 528. The earlier save wrote four, 1056 bytes, so a save must replace
    // the file and not just write over its start.
    EXPECT_EQ(adFile("Bakery.ad").size(), 528);
}

TEST_F(MakeAdsSave, RefusalsWriteNothing)
{
    const QString noEndPoint
        = "Ad is not Saved....\r\n Please set the Endpoint of the scroll\r\n"
          "Click the 'Set' button when the scroll moves out of the screen on the LEFT side...";
    struct Case {
        const char* name;
        std::function<void(frmMakeAds*)> setUp;
        QString message;
    };
    const Case cases[] = {
        { "no text, no graphic", [](frmMakeAds*) {},
            "Ad is not Saved.... Please include at least one Graphic file or some text" },
        { "JPG strip without picture",
            [](frmMakeAds* w) {
                w->RichTextBox1->setPlainText("Sale");
                w->chkUseJPGSCROLL->setChecked(true);
            },
            "JPG Scroll file not selected!" },
        { "text without end point", [](frmMakeAds* w) { w->RichTextBox1->setPlainText("Sale"); },
            noEndPoint },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one window, so text, strip tick, end point and messages are put back
        // before each. An end point of 0 counts as not set. The strip case has text and end point
        // 0 too, yet expects only the strip message, so that refusal takes precedence over the one
        // for the end point.
        window->RichTextBox1->clear();
        window->chkUseJPGSCROLL->setChecked(false);
        window->lblEndPoint->setText("0");
        nameAd("Refused");
        MessageSink::clear();
        c.setUp(window);
        window->Command4_Click();
        EXPECT_EQ(MessageSink::shown(), QStringList { c.message });
        EXPECT_EQ(adsFiles(), QStringList());
    }
    // The end-point refusal clears the end point and shows the text at its start.
    EXPECT_EQ(window->lblEndPoint->text(), "0");
    // This relies on the end-point case being last in the table. isVisibleTo asks whether the
    // container would show once CrwBox2003 does, so the window need not be on screen.
    EXPECT_TRUE(window->RTXContainer->isVisibleTo(window->CrwBox2003));
}

TEST_F(MakeAdsSave, GraphicsOnlyAndJpgStripAdsNeedNoEndPoint)
{
    nameAd("Shop");
    addGraphic(0, "shop.jpg");
    window->Command4_Click();
    EXPECT_EQ(adFile("Shop.mt").contains("None"), true);
    EXPECT_EQ(window->lblEndPoint->text(), "1");
    EXPECT_EQ(adFile("Shop.ad").mid(122, 8), slot(0, "", 1.0, 0, 0).mid(122, 8));

    nameAd("Strip");
    // Only the heading row is left, so the graphic of the first save cannot carry this ad. The end
    // point goes back to 0 because that save had set it to 1.
    window->MSFlexGrid1->setRows(1);
    window->lblEndPoint->setText("0");
    window->chkUseJPGSCROLL->setChecked(true);
    window->lblJPGSCROLL->setText("strip.jpg");
    window->Command4_Click();
    EXPECT_EQ(MessageSink::shown(), QStringList());
    EXPECT_EQ(window->lblEndPoint->text(), "1");
    // 2 bytes of box/top plus 30 characters of positions lead to the strip column, 24 wide: nine
    // characters of name and 15 blanks.
    EXPECT_EQ(adFile("Strip.ad").mid(2 + 30, 24), QByteArray("strip.jpg").leftJustified(24, ' '));
}

TEST_F(MakeAdsSave, ValuesTooWideForTheirColumnsAreKeptWithinThem)
{
    fillExample();
    window->txtScrollSpeed->setText("-15");
    window->cmbFont->setEditText(QString(40, 'F'));
    window->Command4_Click();

    const QByteArray stored = adFile("Bakery.ad").mid(2, 120);
    // The speed has two columns, 9 and 10. "-15" needs three and becomes "-9", the lowest value
    // that fits, and the box shows the stored value too. A third character would push the font and
    // colour out of their places.
    EXPECT_EQ(stored.mid(9, 2), "-9");
    EXPECT_EQ(window->txtScrollSpeed->text(), "-9");
    EXPECT_EQ(stored.mid(73, 36), QByteArray(36, 'F'));
    EXPECT_EQ(stored.mid(109, 8), "16777215"); // the colour stays in its columns
}

TEST_F(MakeAdsSave, FailedWriteKeepsTheOldFilesAndSaysSo)
{
    fillExample();
    window->chkUnicode->setChecked(true);
    window->txtUNICODE->setText("Fresh bread");
    TempDrives::writeFile(data("ads/Bakery.mt"), "{\\rtf1 old}");
    QDir().mkpath(data("ads/Bakery.mt.UTF")); // the single line cannot be written
    window->Command4_Click();

    ASSERT_EQ(MessageSink::shown().size(), 1);
    EXPECT_TRUE(MessageSink::shown().first().startsWith("Error when Saving the Ad SAD "));
    // The .mt file itself could be written, but it keeps its old text when its companion fails, so
    // the ad's parts do not end up coming from two different saves.
    EXPECT_EQ(adFile("Bakery.mt"), "{\\rtf1 old}");
}

TEST_F(MakeAdsSave, AdNameThatIsAPathIsRefused)
{
    fillExample();
    nameAd("../Elsewhere");
    window->Command4_Click();
    ASSERT_EQ(MessageSink::shown().size(), 1);
    EXPECT_TRUE(MessageSink::shown().first().startsWith("Error when Saving the Ad SAD 52"));
    EXPECT_EQ(adsFiles(), QStringList());
}

TEST_F(MakeAdsSave, PositionsAsDefaultApplyTheWritersRules)
{
    fillExample();
    // A speed of 0 is stored as 2: the expected layout is the unchanged example with its "02", and
    // the box is rewritten to match. The text top comes from Slider2, set to 10; fillExample
    // leaves Slider3 alone, and it gives 0.
    window->txtScrollSpeed->setText("0");
    window->cdmSetDefPos_Click();

    QString expected = ExampleLayout;
    QString scrollPos, textTop, graphicTop;
    ProfileFile::getString(CurrentIniPath, "General", "ScrollPos", 200, &scrollPos);
    ProfileFile::getString(CurrentIniPath, "General", "Slider2Val", 20, &textTop);
    ProfileFile::getString(CurrentIniPath, "General", "Slider3Val", 20, &graphicTop);
    EXPECT_EQ(scrollPos, expected);
    EXPECT_EQ(textTop, "10");
    EXPECT_EQ(graphicTop, "0");
    EXPECT_EQ(window->txtScrollSpeed->text(), "02");
    EXPECT_EQ(MessageSink::shown(), QStringList());
}

// A picture put in at the caret is saved in the ad's text, shown by the
// preview and drawn in the band's text picture at its place.
TEST_F(MakeAdsSave, APictureInTheTextIsSavedAndReachesTheBand)
{
    fillExample();
    writePicture("logo.png", QSize(30, 20));
    window->RichTextBox1->setSelStart(6); // after "Fresh "
    window->Label17->setText("C:\\Pellior3\\logo.png");
    window->CopyIMG2RTF();
    window->Command4_Click();
    EXPECT_EQ(MessageSink::shown(), QStringList());

    const QString withPicture = QString("Fresh ") + QChar::ObjectReplacementCharacter + "bread daily";
    window->cmdPlayScroll_Click();
    EXPECT_EQ(window->RichTextBox2->toPlainText(), withPicture);

    // Read as the band reads it, and drawn by the band's text picture.
    QTextDocument saved;
    RichText::fromRtf(saved, Vb::fromCp1252(adFile("Bakery.mt")));
    EXPECT_EQ(saved.toPlainText(), withPicture);
    const QImage band = StripAdTextPicture::render(saved, -400, 100, 40, 0);
    // Grows into the bounding box of the pure red pixels; a null rectangle adds nothing to the
    // first union. The exact 30 by 20 size shows that the picture is drawn unscaled.
    QRect red;
    for (int y = 0; y < band.height(); ++y)
        for (int x = 0; x < band.width(); ++x)
            if (band.pixelColor(x, y) == QColor(Qt::red)) red |= QRect(x, y, 1, 1);
    EXPECT_EQ(red.size(), QSize(30, 20));
    EXPECT_GT(red.left(), 110); // after the frame's width and "Fresh "
}
