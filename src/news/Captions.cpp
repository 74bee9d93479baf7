/*
 * Puts a name and a heading into the caption movie, starts it and, after a short single-shot
 * delay, places its box on the caption layer. A repeating timer then pushes the box until the
 * movie says "end", when the layer is faded, the pushes stop and the texts are emptied. Event
 * processing runs between these steps, so other handlers may run in the middle of a show or a
 * fade. Reading the ready-made captions is separate and fills a table shared by the program.
 */
#include "Captions.h"

#include "NewsTextFiles.h"
#include "core/Settings.h"
#include "engine/OverlayLayerTable.h"
#include "engine/frmPlay.h"
#include "media/Cadmer.h"
#include "platform/ErrorTrap.h"
#include "render/FlashMovie.h"
#include "platform/RuntimeError.h"
#include "platform/TextFile.h"

#include <QCoreApplication>
#include <QThread>
#include <QTimer>

namespace {
// The strap is shown slightly see-through; the fade starts from this same value, so it begins
// without a jump.
constexpr int ShownAlpha = 200;

int captionLayer() { return overlayLayerTable().layer(overlayLayerTable().Caption); }
void yield() { QCoreApplication::processEvents(); }

// The typed text alone is escaped, so an ampersand or angle bracket in a name appears as typed;
// the font name goes in unchanged.
QString captionHtml(double size, const QString& text)
{
    return QStringLiteral("<HTML><p align='center'><FONT FACE='") + Settings.news.capFont
        + QStringLiteral("' SIZE='") + QString::number(size) + QStringLiteral("'>") + text.toHtmlEscaped()
        + QStringLiteral("<\\FONT><\\HTML>");
}
}

CaptionTables& captionTables()
{
    static CaptionTables tables;
    return tables;
}

Captions::Captions(frmPlay& window)
    : QObject(&window)
    , m_window(window)
{
    setObjectName(QStringLiteral("Captions"));
    tmrCaptionswf = new QTimer(this);
    tmrCaptionswf->setInterval(100);
    tmrCaptionOnAir = new QTimer(this);
    tmrCaptionOnAir->setInterval(100);
    tmrCaptionOnAir->setSingleShot(true);
    ErrorTrap::connect(tmrCaptionswf, &QTimer::timeout, this, QStringLiteral("Unknown error TCAP"),
        [this] { tmrCaptionswf_Timer(); });
    ErrorTrap::connect(tmrCaptionOnAir, &QTimer::timeout, this,
        QStringLiteral("Error when Showing Caption SCP"), [this] { tmrCaptionOnAir_Timer(); });
    ErrorTrap::connect(m_window.shCaptions, &FlashMovie::FSCommand, this,
        QStringLiteral("Unknown error CAPEND"),
        [this](const QString& command) { shCaptions_Event11(command); });
}

Captions* Captions::of(frmPlay* window)
{
    if (!window) return nullptr;
    if (auto* captions = window->findChild<Captions*>(QString(), Qt::FindDirectChildrenOnly)) return captions;
    return new Captions(*window);
}

FlashMovie& Captions::movie() { return *m_window.shCaptions; }

// A caption font size of 20 gives 60 for the name and 50 for the heading.
QString Captions::nameText(const QString& name) { return captionHtml(Settings.news.capfontSize * 3, name); }
QString Captions::headingText(const QString& heading)
{
    return captionHtml(Settings.news.capfontSize * 2.5, heading);
}

void Captions::ShowCaption(const QString& name, const QString& heading)
{
    ErrorTrap::show(QStringLiteral("Error when Showing Caption SCP"), [&] {
        const QString nameHtml = nameText(name);
        const QString headingHtml = headingText(heading);
        movie().SetVariable(QStringLiteral("txtname"), nameHtml);
        yield();
        movie().SetVariable(QStringLiteral("txtheading"), headingHtml);
        yield();
        movie().GotoFrame(1);
        movie().Play();
        // Starting it again while it is pending restarts the 100 ms, so two quick shows lead to
        // one placing on air.
        tmrCaptionOnAir->start();
    });
}

void Captions::tmrCaptionOnAir_Timer()
{
    tmrCaptionOnAir->stop();
    movie().show();
    const PositionSettings& p = Settings.positions;
    // A still picture fills the layer straight away, as the first push comes one interval later.
    m_window.Cadmer1().SetPictureLayer(captionLayer(), m_window.picCaptionswf->grab().toImage(),
        p.CAPTIONLEFT, p.CAPTIONTOP, -1, ShownAlpha, 0, 0);
    tmrCaptionswf->start();
}

void Captions::tmrCaptionswf_Timer()
{
    // The window's unload ends the pushes.
    if (frmPlay::loaded() != &m_window) {
        tmrCaptionswf->stop();
        return;
    }
    m_window.Cadmer1().SetWindowLayer(captionLayer(), m_window.picCaptionswf);
}

void Captions::shCaptions_Event11(const QString& command)
{
    if (command != u"end") return;
    Cadmer& player = m_window.Cadmer1();
    // Runs 200, 190 and so on to 0: 21 steps of at least 10 ms, roughly a fifth of a second or
    // more. The push timer stays on during it, so the movie's box is still refreshed while fading.
    for (int alpha = ShownAlpha; alpha >= 0; alpha -= 10) {
        player.SetLayerAlpha(captionLayer(), alpha);
        yield();
        QThread::msleep(10);
    }
    // Ensures full transparency even if the starting value is no multiple of 10; 205 would leave
    // the loop at 5.
    player.SetLayerAlpha(captionLayer(), 0);
    tmrCaptionswf->stop();
    movie().Stop();
    movie().SetVariable(QStringLiteral("txtname"), {});
    yield();
    movie().SetVariable(QStringLiteral("txtheading"), {});
    yield();
}

void Captions::ReadCaptions()
{
    ErrorTrap::show(QStringLiteral("Error when reading Captions RCP"), [] {
        const QStringList fields
            = NewsTextFiles::sequentialFields(TextFile::readLines(NewsTextFiles::captionsPath()));
        CaptionTables& t = captionTables();
        // Three fields make one entry: fields 0-2 fill entry 0, fields 3-5 entry 1. Eleven entries
        // take 33 fields, and a 34th raises the subscript error before anything is written past
        // the arrays. A file ending inside an entry raises the other error, with the entries
        // before it already stored.
        for (qsizetype at = 0, i = 0; at < fields.size(); ++i, at += 3) {
            if (i >= CaptionTables::Entries) raiseError(Err::SubscriptOutOfRange);
            t.CaptionFirstFields[size_t(i)] = fields[at];
            if (at + 1 >= fields.size()) raiseError(Err::InputPastEnd);
            t.CaptionNames[size_t(i)] = fields[at + 1];
            if (at + 2 >= fields.size()) raiseError(Err::InputPastEnd);
            t.CaptionDesignations[size_t(i)] = fields[at + 2];
        }
    });
}
