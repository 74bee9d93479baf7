#include "render/FlashTemplates.h"

#include <QHash>

namespace {

constexpr double Fps = 25;

constexpr int frames(double seconds) { return static_cast<int>(seconds * Fps); }

QStringList comingUpRows()
{
    QStringList rows;
    for (int i = 1; i <= 5; ++i)
        rows += QStringLiteral("txttime%1|textfield%1").arg(i);
    return rows << QStringLiteral("netname");
}

FlashTemplateInfo prompter(const QString& name, const QString& face)
{
    // 1024 pixels wide and 2400 high: the window's width, rolled down from above it.
    return { name, 1024, 2400, Fps, frames(10), QColor(0, 0, 128), face, Qt::AlignLeft, { "txttext" } };
}

} // namespace

const FlashTemplateInfo& flashTemplate(FlashTemplate which)
{
    // Breaking-news lines stay eight seconds each; a caption strap six; the
    // coming-up list fifteen. The boxes that loop have no end anyone waits for.
    static const QHash<FlashTemplate, FlashTemplateInfo> templates = {
        { FlashTemplate::BreakingNews1,
            { "SAMPLE1", 645, 45, Fps, frames(8), QColor(160, 0, 0), "Arial", Qt::AlignLeft, { "text1" } } },
        { FlashTemplate::BreakingNews2,
            { "SAMPLE2", 645, 45, Fps, frames(8), QColor(0, 40, 120), "Arial", Qt::AlignLeft, { "text1" } } },
        { FlashTemplate::BreakingNews3,
            { "SAMPLE3", 645, 45, Fps, frames(8), QColor(20, 20, 20), "Arial", Qt::AlignHCenter,
                { "text1" } } },
        { FlashTemplate::Caption,
            { "captions.swf", 265, 66, Fps, frames(6), QColor(0, 0, 90), "Arial", Qt::AlignHCenter,
                { "txtname", "txtheading" } } },
        { FlashTemplate::ComingUp,
            { "coming2010-720x576.swf", 720, 576, Fps, frames(15), QColor(0, 20, 70), "Arial", Qt::AlignLeft,
                comingUpRows() } },
        { FlashTemplate::Poll,
            { "poll.swf", 200, 150, Fps, frames(5), QColor(40, 0, 80), "Arial", Qt::AlignLeft,
                { "txtLine1", "txtLine2", "txtLine3", "txtLine4", "txtLine5", "polly|polln" } } },
        { FlashTemplate::CricketScore,
            { "cricketscore.swf", 140, 60, Fps, frames(5), QColor(0, 80, 0), "Arial", Qt::AlignHCenter,
                { "txtLine1", "txtLine2" } } },
        // Pure green is keyed out, so the video shows around the score.
        { FlashTemplate::ScoreBar,
            { "scorebar2.swf", 720, 57, Fps, frames(5), QColor(0, 255, 0), "Arial", Qt::AlignLeft,
                { "txtOppTeam|txtCurrTeamScore|txtCurrOver|txtTotalOvers", "txtRR|txtTGT|txtline3" } } },
        // The time and the date on one line, as large as the small box lets
        // them be; no movie name, as the control has no movie loaded.
        { FlashTemplate::ClockFace,
            { "", 108, 22, Fps, 1, QColor(Qt::black), "Arial", Qt::AlignHCenter, { "txttime|txtDate" } } },
        { FlashTemplate::PrompterEnglish, prompter("mirror.swf", "Arial") },
        { FlashTemplate::PrompterHindi, prompter("mirrorhin.swf", "Kruti Dev 060") },
        { FlashTemplate::PrompterGujarati, prompter("mirrorguj.swf", "GujratiLys 070") },
    };
    return templates.find(which).value();
}
