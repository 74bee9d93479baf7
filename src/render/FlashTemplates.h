#pragma once

#include <QColor>
#include <QStringList>

// The movies that come with the program rather than from the operator's
// folders: the breaking-news samples, the caption strap, the coming-up list,
// the poll box, the two score bars, the clock face drawn until a clock skin
// is installed and the teleprompter's mirror movies. Each
// takes the variables its callers set and, like every movie of more than one
// frame, sends "end" when a pass of its frames is over.
enum class FlashTemplate {
    BreakingNews1,
    BreakingNews2,
    BreakingNews3,
    Caption,
    ComingUp,
    Poll,
    CricketScore,
    ScoreBar,
    ClockFace,
    PrompterEnglish,
    PrompterHindi,
    PrompterGujarati,
};

struct FlashTemplateInfo {
    QString name; // what the control reports as its movie
    int width = 0;
    int height = 0;
    double frameRate = 25;
    int frameCount = 1; // running time x frame rate
    QColor background;
    QString face;
    Qt::Alignment align = Qt::AlignLeft;
    // The variables drawn, one row each; names joined by "|" share a row.
    QStringList rows;
};

const FlashTemplateInfo& flashTemplate(FlashTemplate which);
