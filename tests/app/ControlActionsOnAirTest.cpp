// The control API's actions on the program on air, as the operator's own
// controls do them: a news line's text, a spot ad, the logo.
#include "ProgramFixture.h"
#include "control/OperatorControls.h"
#include "core/AppGlobals.h"
#include "core/Settings.h"
#include "engine/PlayoutQueue.h"
#include "engine/frmPlay.h"
#include "core/Forms.h"
#include "news/InfoLineMessage.h"
#include "news/frmNewsRelevant.h"
#include "playlist/PlaylistGrid.h"
#include "playlist/frmMovieData.h"
#include "support/FramePixels.h"
#include "support/ServeUntil.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QCheckBox>
#include <QJsonObject>
#include <QLineEdit>
#include <QPushButton>

namespace {

constexpr int LineTop = 420;
constexpr int LineHeight = 40;
const QByteArray WhiteRtf = "{\\rtf1\\ansi{\\fonttbl{\\f0\\fnil Arial;}}{\\colortbl ;\\red255\\green255\\blue255;}"
                            "\\cf1\\f0\\fs40 Council approves the bridge\\par}";

class ControlActionsOnAir : public ProgramFixture {
protected:
    ControlActionsOnAir()
    {
        NewsSettings& s = Settings.news;
        s.InfoLine2show = 1;
        s.InfoLine2Top = LineTop;
        s.InfoLine2Height = LineHeight;
        s.InfoLine2Speed = 4;
        s.InfoLine2Trans = 255;
        // Logo 1: a red box, kept off breaks.
        QImage logo(40, 30, QImage::Format_RGB32);
        logo.fill(Qt::red);
        logo.save(data("logo.png"));
        LogoSettings& l = Settings.logos;
        l.ShowLogo1 = 1;
        l.LogoName1 = "logo.png";
        l.LogoLeft1 = l.LogoTop1 = 20;
        l.LogoTrans1 = 250;
        l.LogoHide1ForBreaks = 1;
        // The library lists what the edition plays.
        App.MediaFilePattern = "*.mp4";
    }
    bool logoShown() const { return pixelsLike(frame(), QRect(20, 20, 40, 30), Qt::red) > 800; }
    ControlProgram::Outcome act(const QString& action, const QJsonObject& body = {}) { return controls.act(action, body); }
    int lineText() const { return brightPixels(frame(), QRect(0, LineTop, 720, LineHeight)); }

    OperatorControls controls;
};

}

// The text goes into the line's first message (or a new one in an empty
// folder) with the end point it measures, and the line shows it at once.
TEST_F(ControlActionsOnAir, NewsSetsALinesTextAndShowsIt)
{
    const struct {
        const char* what;
        bool messageBefore;
        const char* saved;
    } cases[] = {
        { "a line with a message", true, "Info2/B.RTF" },
        { "an empty line", false, "Info2/NEWS.RTF" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QDir(data("Info2")).removeRecursively();
        QDir().mkpath(data("Info2"));
        if (c.messageBefore) {
            write("Info2/B.RTF", WhiteRtf);
            write("Info2/B.txt", "-700\r\n");
        }
        queue({ { "Alpha.mp4", 8 } });
        startPlay();
        reshowOverlays();
        EXPECT_TRUE(c.messageBefore || lineText() == 0) << "nothing on the line before";
        const QString text = QStringLiteral("Storm closes the harbour road tonight");
        QElapsedTimer shown;
        shown.start();
        const ControlProgram::Outcome done = act("news", { { "line", 2 }, { "text", text } });
        ASSERT_EQ(done.kind, ControlProgram::Outcome::Done) << done.reason.toStdString();
        EXPECT_TRUE(QFile(data(c.saved)).exists());
        EXPECT_TRUE(QString::fromLatin1(TempDrives::readFile(data(c.saved))).contains(text));
        const qint32 endPoint = InfoLineMessage::readEndPoint(QStringLiteral("C:\\Pellior3\\") + QString(c.saved).replace('/', '\\'));
        EXPECT_LT(endPoint, -100) << "the text's own width, measured";
        EXPECT_GT(endPoint, -1500);
        ASSERT_TRUE(serveUntil([&] { return lineText() > 100; }, 2000)) << "the line on air within 2 s";
        EXPECT_LT(shown.elapsed(), 2000);
        stop();
    }

    const struct {
        QJsonObject body;
        ControlProgram::Outcome::Kind kind;
    } refused[] = {
        { { { "line", 5 }, { "text", "x" } }, ControlProgram::Outcome::Malformed },
        { { { "line", 2 }, { "text", "" } }, ControlProgram::Outcome::Malformed },
        { { { "line", 2 }, { "text", "two\nlines" } }, ControlProgram::Outcome::Malformed },
    };
    queue({ { "Alpha.mp4", 8 } });
    startPlay();
    for (const auto& r : refused)
        EXPECT_EQ(act("news", r.body).kind, r.kind) << r.body["text"].toString().toStdString();
}

// A line not switched on (as on a fresh install) is switched on by its text,
// for this session and the next, from the API and from the news window's box.
TEST_F(ControlActionsOnAir, ATextSwitchesItsLineOn)
{
    NewsSettings& s = Settings.news;
    s.InfoLine3Top = LineTop - 100;
    s.InfoLine3Height = LineHeight;
    s.InfoLine3Speed = 4;
    s.InfoLine3Trans = 255;
    const QRect band(0, LineTop - 100, 720, LineHeight);
    for (const bool fromTheWindow : { false, true }) {
        SCOPED_TRACE(fromTheWindow ? "the news window's box" : "the API");
        s.InfoLine3show = 0;
        QDir(data("Info3")).removeRecursively();
        QDir().mkpath(data("Info3"));
        queue({ { "Alpha.mp4", 8 } });
        startPlay();
        reshowOverlays();
        EXPECT_EQ(brightPixels(frame(), band), 0) << "nothing on the line before";
        const QString text = QStringLiteral("Roadworks on the bridge");
        if (fromTheWindow) {
            auto* window = qobject_cast<frmNewsRelevant*>(Forms::show(QLatin1String(frmNewsRelevant::WindowName)));
            ASSERT_NE(window, nullptr);
            window->txtLineText[2]->setText(text);
            window->cmdLineTextOnAir[2]->click();
            EXPECT_TRUE(window->chkInfoLine[2]->isChecked());
            window->close();
        } else {
            const ControlProgram::Outcome done = act("news", { { "line", 3 }, { "text", text } });
            ASSERT_EQ(done.kind, ControlProgram::Outcome::Done) << done.reason.toStdString();
        }
        EXPECT_EQ(s.InfoLine3show, 1);
        EXPECT_TRUE(TempDrives::readFile(data("pelr.ini")).contains("InfoLine3show=1"));
        EXPECT_TRUE(QString::fromLatin1(TempDrives::readFile(data("Info3/NEWS.RTF"))).contains(text));
        EXPECT_TRUE(serveUntil([&] { return brightPixels(frame(), band) > 100; }, 2000)) << "on air within 2 s";
        stop();
    }
}

// The logo's box in the operator window takes it off the output and back.
TEST_F(ControlActionsOnAir, LogoOffAndOn)
{
    queue({ { "Alpha.mp4", 8 } });
    startPlay();
    reshowOverlays();
    ASSERT_TRUE(serveUntil([&] { return logoShown(); }, 3000)) << "the logo on air";
    ASSERT_EQ(act("logo", { { "on", false } }).kind, ControlProgram::Outcome::Done);
    EXPECT_TRUE(serveUntil([&] { return !logoShown(); }, 3000)) << "off";
    ASSERT_EQ(act("logo", { { "on", true } }).kind, ControlProgram::Outcome::Done);
    EXPECT_TRUE(serveUntil([&] { return logoShown(); }, 3000)) << "on again";
}

// A spot ad of the ads folder goes on air now, as a spot ad: the logo kept
// off breaks goes, and the queue goes on after it. Names that are not a
// plain file of the folder are refused before anything is touched.
TEST_F(ControlActionsOnAir, SpotPlaysAnAdOfTheAdsFolderNow)
{
    place({ "Spot.mp4", 2, true });
    queue({ { "Alpha.mp4", 8 }, { "Beta.mp4", 8 } });
    startPlay();
    reshowOverlays();
    ASSERT_TRUE(serveUntil([&] { return logoShown(); }, 3000));

    const struct {
        const char* file;
        ControlProgram::Outcome::Kind kind;
    } refused[] = {
        { "../Movies/Alpha.mp4", ControlProgram::Outcome::Malformed },
        { "C:\\Media\\Ads\\Spot.mp4", ControlProgram::Outcome::Malformed },
        { "..", ControlProgram::Outcome::Malformed },
        { "", ControlProgram::Outcome::Malformed },
        { "Missing.mp4", ControlProgram::Outcome::Missing },
    };
    for (const auto& r : refused)
        EXPECT_EQ(act("spot", { { "file", r.file } }).kind, r.kind) << r.file;
    EXPECT_EQ(queued(), 2) << "nothing queued for a refused name";

    const ControlProgram::Outcome played = act("spot", { { "file", "Spot.mp4" } });
    ASSERT_EQ(played.kind, ControlProgram::Outcome::Done) << played.reason.toStdString();
    ASSERT_TRUE(serveUntil([&] { return output()->queue().PLAYINGSPOTADSCURRENTLY; }, 5000));
    EXPECT_EQ(operatorWindow().cell(1, PlaylistGrid::File).trimmed(), "Spot.mp4");
    EXPECT_TRUE(serveUntil([&] { return !logoShown(); }, 3000)) << "the logo hides for the spot ad";
    ASSERT_TRUE(serveUntil([&] { return !output()->queue().PLAYINGSPOTADSCURRENTLY; }, 10000));
    EXPECT_EQ(operatorWindow().cell(1, PlaylistGrid::File).trimmed(), "Beta.mp4") << "the queue after the spot ad";
}
