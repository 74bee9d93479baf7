// The "Online Changes" page: the on-air controls that the window and the
// overlay, schedule and live panels put on it, grouped under the headings the
// operator looks for.
#include "frmMovieData.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

namespace {

struct Section {
    const char* heading;
    std::initializer_list<const char*> controls;
    int perRow = 3;
};

// Each heading with its controls, in the order they stand in their box.
const Section Sections[] = {
    { "Info Lines", { "cmdStartStopInfoLines", "cmdRefreshInfoLines", "cmdSetInfoLines" } },
    { "Scroll Ads",
        { "cmdStartStopScrolls", "cmdRefreshScrolls", "cmdNextScroll", "txtgoto", "cmdScrollGoto", "Command5" } },
    { "Breaking News", { "cmdStartStopBreakingNews", "cmdSetBNEws", "Command7" } },
    { "Weather Box", { "cmdWeatherBox", "cmdSetWeather" } },
    { "Channel Logos", { "chkLogo1", "chkLogo2", "chkLogo3", "chkLogo4", "cmdRefreshLogos", "cmdSetLogos" }, 4 },
    { "Picture In Picture", { "cmdPIP" } },
    { "Remote", { "cmdConnectRemote" } },
    { "Movie Information", { "cmdMovieName", "cmdComingUpBar" } },
    { "Video", { "cmdPause", "cmdRewind1", "cmdForward", "cmdNextVideo", "cmdRecord", "cmdCompressVideo" } },
    { "Extras", { "cmdSMSPoll", "Command12", "cmdRandomFillers" } },
    { "Others", { "cmdSetPositions", "cmdShortCuts", "PictureMP3" } },
};

// What a "Set" button sets, said on the button itself.
const std::pair<const char*, const char*> SetCaptions[] = {
    { "cmdSetInfoLines", "Set Lines" },
    { "Command5", "Set Ads" },
    { "cmdSetBNEws", "Set News" },
    { "cmdSetWeather", "Set Box" },
    { "cmdSetLogos", "Set Logos" },
};

constexpr int SectionColumns = 3;

bool isHeading(const QWidget* w)
{
    const auto* label = qobject_cast<const QLabel*>(w);
    if (!label) return false;
    for (const Section& s : Sections)
        if (label->text() == QLatin1String(s.heading)) return true;
    return false;
}

}

void frmMovieData::arrangeOnlineChanges()
{
    QWidget* page = picOnlineChanges;
    if (auto* number = page->findChild<QWidget*>(QStringLiteral("txtgoto"))) number->setMaximumWidth(60);
    for (const auto& [name, caption] : SetCaptions)
        if (auto* b = page->findChild<QPushButton*>(QLatin1String(name))) b->setText(QLatin1String(caption));
    // The panels' own heading labels give way to the boxes' titles.
    for (QLabel* label : page->findChildren<QLabel*>())
        if (isHeading(label)) label->hide();

    auto* grid = new QGridLayout;
    QGridLayout* others = nullptr;
    int placed = 0;
    auto place = [](QGridLayout* inside, QWidget* w, int& n, int perRow, bool wholeRow) {
        const bool hidden = w->isHidden();
        const int span = wholeRow ? perRow : 1;
        if (wholeRow && n % perRow) n += perRow - n % perRow;
        inside->addWidget(w, n / perRow, n % perRow, 1, span);
        w->setHidden(hidden);
        n += span;
    };
    int inOthers = 0;
    for (const Section& s : Sections) {
        auto* box = new QGroupBox(QLatin1String(s.heading), page);
        auto* inside = new QGridLayout(box);
        inside->setContentsMargins(6, 4, 6, 4);
        int n = 0;
        for (const char* name : s.controls)
            if (QWidget* w = page->findChild<QWidget*>(QLatin1String(name)))
                place(inside, w, n, s.perRow, qstrcmp(name, "PictureMP3") == 0);
        if (qstrcmp(s.heading, "Others") == 0) {
            others = inside;
            inOthers = n;
        }
        grid->addWidget(box, placed / SectionColumns, placed % SectionColumns);
        ++placed;
    }
    // What the list does not name stays on the page, under "Others"; the
    // panels' holders, emptied, go.
    for (QWidget* child : page->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (qobject_cast<QGroupBox*>(child)) continue;
        if (child->layout())
            child->hide();
        else if (!child->isHidden())
            place(others, child, inOthers, 3, false);
    }
    grid->setRowStretch(grid->rowCount(), 1);
    delete page->layout();
    page->setLayout(grid);
}
