/*
 * Runs breaking news in one of two ways, chosen from the template name at each show. A movie is
 * drawn in a hidden-or-shown box whose picture a timer pushes to the graphic layer, and its "end"
 * command moves to the next line. A picture sequence plays on the graphic layer, its end reported
 * through sequenceEnded, while the line goes to the text layer at once or by a seconds timer. Both
 * ways share the line slots and the current index, so the lines must be read before either starts.
 */
#include "BreakingNews.h"

#include "NewsTextFiles.h"
#include "core/AppGlobals.h"
#include "core/Settings.h"
#include "engine/OverlayLayerTable.h"
#include "engine/frmPlay.h"
#include "media/Cadmer.h"
#include "overlays/OperatorOverlayPanel.h"
#include "platform/ErrorTrap.h"
#include "platform/Log.h"
#include "platform/SharedHelpers.h"
#include "render/FlashMovie.h"
#include "platform/TextFile.h"
#include "platform/WinPath.h"

#include <QLabel>
#include <QTimer>
#include <algorithm>

namespace {
constexpr int White = 16777215;

bool hasBuiltInTemplates()
{
    return App.EditionNews == 1 || App.EditionVideo == 1 || App.EditionMoviePlus == 1;
}

// The template to show: the one the settings name, or, with none named, the
// first built-in one where the edition has them.
QString templateName()
{
    // A name of blanks counts as none. In an edition without templates it is returned as it
    // stands, matches no kind in chooseMovie and ends in the message to the operator.
    const QString& swf = Settings.news.BnewsSWF;
    if (!swf.trimmed().isEmpty() || !hasBuiltInTemplates()) return swf;
    return QStringLiteral("SAMPLE1");
}

QString nothingToShowMessage(const QString& name)
{
    if (name.trimmed().isEmpty())
        return QStringLiteral(
            "Breaking News has no Animation File...\rPlease select one in News Based Items");
    return QStringLiteral("Breaking News cannot show the Animation File ") + name
        + QStringLiteral("...\rPlease select a SWF, PNG or TGA file or a Sample in News Based Items");
}

int graphicLayer() { return overlayLayerTable().layer(overlayLayerTable().BreakingNewsGraphic); }
int textLayer() { return overlayLayerTable().layer(overlayLayerTable().BreakingNewsText); }
}

BreakingNews::BreakingNews(frmPlay& window)
    : QObject(&window)
    , m_window(window)
{
    setObjectName(QStringLiteral("BreakingNews"));
    // All four movies share one handler, which does not ask which of them sent the command.
    const auto movie = [this](const char* name) {
        auto* m = new FlashMovie(m_window.picBN);
        m->setObjectName(QString::fromLatin1(name));
        m->hide();
        ErrorTrap::connect(m, &FlashMovie::FSCommand, this, QStringLiteral("Unknown error NBL"),
            [this](const QString& command) { NextBreakingNewsLine(command); });
        return m;
    };
    shockSample99 = movie("shockSample99");
    shockSample01 = movie("shockSample01");
    shockSample02 = movie("shockSample02");
    shockSample03 = movie("shockSample03");
    shockSample01->loadTemplate(FlashTemplate::BreakingNews1);
    shockSample02->loadTemplate(FlashTemplate::BreakingNews2);
    shockSample03->loadTemplate(FlashTemplate::BreakingNews3);
    // The templates wait stopped: an "end" from an idle one would move the line on just as the
    // chosen movie's does.
    for (FlashMovie* m : { shockSample01, shockSample02, shockSample03 })
        m->Stop();
    lblBreakingNews = new QLabel(m_window.picBN);
    lblBreakingNews->setObjectName(QStringLiteral("lblBreakingNews"));
    lblBreakingNews->setStyleSheet(QStringLiteral("color: white; background: black;"));
    tmrBNswf = new QTimer(this);
    tmrBNswf->setInterval(100);
    tmrBNTextInOut = new QTimer(this);
    // One tick a second, which makes the text's in and out settings whole seconds.
    tmrBNTextInOut->setInterval(1000);
    ErrorTrap::connect(
        tmrBNswf, &QTimer::timeout, this, QStringLiteral("Unknown error TBNS"), [this] { tmrBNswf_Timer(); });
    ErrorTrap::connect(tmrBNTextInOut, &QTimer::timeout, this, QStringLiteral("Unknown error TBNT"),
        [this] { tmrBNTextInOut_Timer(); });
}

BreakingNews* BreakingNews::of(frmPlay* window)
{
    if (!window) return nullptr;
    // The constructor makes the window the parent, so this search finds the existing object and Qt
    // deletes it together with the window.
    if (auto* news = window->findChild<BreakingNews*>(QString(), Qt::FindDirectChildrenOnly)) return news;
    return new BreakingNews(*window);
}

void BreakingNews::ShowBreakingNews(int show)
{
    ErrorTrap::show(QStringLiteral("Error when showing Breaking News SBN"), [&] {
        NewsTextFiles::createBreakingNewsIfMissing();
        Cadmer& player = m_window.Cadmer1();
        if (show == 0) {
            BreakingNewsOnAir = 0;
            tmrBNswf->stop();
            // Hiding gives both layers empty content whichever way was on air, so it need not know
            // which template was used.
            player.SetSequenceLayer(graphicLayer(), {}, 0, 0, 0, 0, 0);
            player.SetTextLayer(textLayer(), {}, 0, 0, {}, 0, false, false, 0, 0, 0, 0);
            OperatorOverlayPanel::setBreakingNewsButtonCaption(QStringLiteral("Start"));
            return;
        }
        readLines();
        const QString name = templateName();
        chooseMovie(name);
        if (BreakingNewsTemplateKind == u"PNG" || BreakingNewsTemplateKind == u"TGA") {
            // The named picture stands for its whole folder: "C:\News\bar001.png" has its last
            // backslash at 7, so the first 8 characters are kept and the pattern becomes
            // "C:\News\*.png". A name without a backslash gives -1 + 1 = 0 characters and a bare
            // "*.png".
            BreakingNewsSequencePattern
                = name.left(name.lastIndexOf(u'\\') + 1) + QStringLiteral("*.") + name.right(3);
            startSequence();
            // The index must be back at 0 before the text is shown, or a restart would open with
            // the line the last run stopped at.
            BreakingNewsLineIndex = 0;
            showLineText();
            BreakingNewsOnAir = 1;
        } else if (ShockBreakingNews) {
            startMovie();
        } else {
            // Nothing goes on air: the operator learns why, and no break brings it back.
            BreakingNewsWanted = 0;
            SharedHelpers::ShowMessage(nothingToShowMessage(name));
            return;
        }
        OperatorOverlayPanel::setBreakingNewsButtonCaption(QStringLiteral("Stop"));
    });
}

// The shown lines into their slots; lines beyond the last slot are left out and logged.
void BreakingNews::readLines()
{
    BreakingNewsLines.fill(QString());
    const QStringList shown
        = NewsTextFiles::shownBreakingNewsLines(TextFile::readLines(NewsTextFiles::breakingNewsPath()));
    // With 120 shown lines and 101 slots, 101 are copied and 19 are logged as left out.
    const qsizetype fitting = std::min<qsizetype>(shown.size(), Slots);
    if (fitting < shown.size())
        qCWarning(logNews) << "breaking news shows its first" << fitting << "lines; left out:" << shown.size() - fitting;
    std::copy(shown.begin(), shown.begin() + fitting, BreakingNewsLines.begin());
}

void BreakingNews::chooseMovie(const QString& swf)
{
    shockSample99->setEmbedMovie(false);
    for (FlashMovie* m : { shockSample99, shockSample01, shockSample02, shockSample03 })
        m->hide();
    // Cleared so that a name matching nothing leaves null, which is how ShowBreakingNews tells
    // that there is no movie to start.
    ShockBreakingNews = nullptr;
    // Upper case lets "swf" and "SWF" match alike. A sample name gives a harmless ending,
    // "SAMPLE1" becoming "LE1", and falls through to the next test, which does mind case.
    BreakingNewsTemplateKind = swf.right(3).toUpper();
    if (BreakingNewsTemplateKind == u"SWF") {
        shockSample99->setMovie(WinPath::toLocal(swf));
        ShockBreakingNews = shockSample99;
    } else if (swf.startsWith(QStringLiteral("SAMPLE"))) {
        for (FlashMovie* m : { shockSample01, shockSample02, shockSample03 })
            m->Stop();
        if (hasBuiltInTemplates()) {
            if (swf == u"SAMPLE1") ShockBreakingNews = shockSample01;
            if (swf == u"SAMPLE2") ShockBreakingNews = shockSample02;
            if (swf == u"SAMPLE3") ShockBreakingNews = shockSample03;
        }
    }
}

void BreakingNews::startSequence()
{
    // Used for the first showing and again from sequenceEnded, giving each line its own run of the
    // pictures.
    const PositionSettings& p = Settings.positions;
    m_window.Cadmer1().SetSequenceLayer(
        graphicLayer(), BreakingNewsSequencePattern, p.BNEWSLEFT, p.BNEWSTOP, -1, 255, 0);
}

// The current line on the text layer now, or by the text timer when the text has in and out times.
void BreakingNews::showLineText()
{
    const NewsSettings& s = Settings.news;
    if (s.BNTextIn != 0 || s.BNTextOut != 0) {
        // Each line counts from zero. With in 2 and out 6 the text appears on the second tick and
        // goes on the sixth; an out time of 0 is never met, as the count is at least 1 when
        // compared.
        BreakingNewsTextSeconds = 0;
        tmrBNTextInOut->start();
        return;
    }
    putLineText();
}

void BreakingNews::putLineText()
{
    const NewsSettings& s = Settings.news;
    const PositionSettings& p = Settings.positions;
    // The margins are added to the graphic's own position, so moving the graphic moves its text
    // along.
    m_window.Cadmer1().SetTextLayer(textLayer(), BreakingNewsLines[size_t(BreakingNewsLineIndex)],
        p.BNEWSLEFT + s.BNTextMarginLeft, p.BNEWSTOP + s.BNTextMarginTop, s.BNFont, s.BNSize, true, true,
        White, -1, 0, 0);
}

void BreakingNews::startMovie()
{
    const NewsSettings& s = Settings.news;
    QWidget* box = m_window.picBN;
    ShockBreakingNews->setGeometry(0, 0, s.BNswfWidth, s.BNswfHeight);
    box->resize(s.BNswfWidth, s.BNswfHeight);
    ShockBreakingNews->show();
    QFont font(s.BNFont);
    // Qt refuses a point size of 0 or less, hence the floor of 1.
    font.setPointSize(qMax<int>(1, s.BNSize));
    lblBreakingNews->setFont(font);
    // The font is set before this, since the height asked for follows from it. The label sits
    // directly below the movie.
    lblBreakingNews->setGeometry(0, s.BNswfHeight, s.BNswfWidth, lblBreakingNews->sizeHint().height());
    // Non-zero leaves the line to the movie's "text1" alone, in a box of the movie's size.
    // Otherwise the box grows for the label plus a quarter: a movie 200 high with a label of 40
    // gives 200 + 50 = 250.
    if (s.DNDTextInBNews != 0) {
        lblBreakingNews->hide();
    } else {
        lblBreakingNews->show();
        box->resize(s.BNswfWidth, int(lblBreakingNews->height() * 1.25 + s.BNswfHeight));
    }
    BreakingNewsLineIndex = 0;
    lblBreakingNews->setText(BreakingNewsLines[0]);
    ShockBreakingNews->SetVariable(QStringLiteral("text1"), BreakingNewsLines[0]);
    ShockBreakingNews->GotoFrame(1);
    ShockBreakingNews->Play();
    const PositionSettings& p = Settings.positions;
    // Size, label and first line are all set by now, so this first picture is complete; the timer
    // takes over with fresh ones from 100 ms later.
    m_window.Cadmer1().SetPictureLayer(
        graphicLayer(), box->grab().toImage(), p.BNEWSLEFT, p.BNEWSTOP, -1, 255, 0, 0);
    BreakingNewsOnAir = 1;
    tmrBNswf->start();
}

// The next slot; back to 0 past the last slot or at an empty one.
void BreakingNews::nextIndex()
{
    // With three lines the index runs 0, 1, 2 and back to 0, because slot 3 is empty. A single
    // line repeats itself. The bound is tested first, which keeps the array from being read at
    // 101.
    ++BreakingNewsLineIndex;
    if (BreakingNewsLineIndex >= Slots || BreakingNewsLines[size_t(BreakingNewsLineIndex)].isEmpty())
        BreakingNewsLineIndex = 0;
}

void BreakingNews::NextBreakingNewsLine(const QString& command)
{
    if (command != u"end") return;
    nextIndex();
    lblBreakingNews->setText(BreakingNewsLines[size_t(BreakingNewsLineIndex)]);
    // Null when a picture sequence was chosen.
    if (ShockBreakingNews)
        ShockBreakingNews->SetVariable(
            QStringLiteral("text1"), BreakingNewsLines[size_t(BreakingNewsLineIndex)]);
}

bool BreakingNews::sequenceEnded(int layer)
{
    // False tells the caller that the ended sequence belongs to something else, or that breaking
    // news was taken off before it ended; nothing is restarted then.
    if (layer != graphicLayer() || BreakingNewsOnAir != 1) return false;
    nextIndex();
    startSequence();
    showLineText();
    return true;
}

void BreakingNews::tmrBNswf_Timer()
{
    // The window's unload ends the pushes.
    if (frmPlay::loaded() != &m_window) {
        tmrBNswf->stop();
        return;
    }
    // Sends the box again at each tick, so the layer follows the movie's animation.
    m_window.Cadmer1().SetWindowLayer(graphicLayer(), m_window.picBN);
}

void BreakingNews::tmrBNTextInOut_Timer()
{
    const NewsSettings& s = Settings.news;
    // The count stops at 255, so times beyond it are never reached rather than reached again.
    if (BreakingNewsTextSeconds < 255) ++BreakingNewsTextSeconds;
    // Breaking news taken off meanwhile (a hide or a break) gets no text back.
    if (BreakingNewsTextSeconds == s.BNTextIn && BreakingNewsOnAir == 1) putLineText();
    // Tested after the in time, so equal times put the text up and remove it within one tick. The
    // timer then rests until showLineText starts it for the next line.
    if (BreakingNewsTextSeconds == s.BNTextOut) {
        BreakingNewsTextSeconds = 0;
        tmrBNTextInOut->stop();
        m_window.Cadmer1().SetTextLayer(textLayer(), {}, 0, 0, {}, 0, false, false, 0, 0, 0, 0);
    }
}
