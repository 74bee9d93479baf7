// The coming-up entry as the item for Add and Insert, with its date list in
// time-based mode.
#include "core/Settings.h"
#include "frmMovieData.h"
#include "platform/ErrorTrap.h"
#include "render/FlashMovie.h"

#include <QDate>
#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// The list runs from today, offset 0, to eleven days ahead, offset 11.
constexpr int DatesOffered = 12;
// setMarks refuses categories 97 to 100, so a row added with this one cannot be given marks.
constexpr qint16 ComingUpCategory = 98;
const QString ComingUpList = QStringLiteral("COMING UP LIST");

// "DD-MM-YYYY"; the day names of the list are English whatever the locale.
QString dashedDate(const QDate& d) { return QLocale::c().toString(d, QStringLiteral("dd-MM-yyyy")); }
}

// Only the pending item is prepared here: category, duration and caption go into members that
// cmdAdd_Click and CmdIns_Click read later, and the playlist itself stays unchanged.
void frmMovieData::CmdComingUp_Click()
{
    const QDate today = QDate::currentDate();
    const bool timeBased = Settings.playout.TimeBasedPlayout == 1;
    if (timeBased) {
        ListCUDates->clear();
        for (int day = 0; day < DatesOffered; ++day)
            ListCUDates->addItem(QLocale::c().toString(today.addDays(day), QStringLiteral("ddd "))
                + dashedDate(today.addDays(day)));
        ListCUDates->show();
    }
    hotcat = ComingUpCategory;
    lblMovDurn->setText("10");
    // In time-based mode the caption carries today's date from the start, so the item is complete
    // even if no date is picked.
    lblSelectedfile_Caption = timeBased ? ComingUpList + " " + dashedDate(today) : ComingUpList;
    setAddInsertEnabled(true);
    PicSwf->show();
    Picture1->hide();
    Picture2->hide();
    ShockwaveFlash1->Play();
}

void frmMovieData::ListCUDates_Click(int row)
{
    // The dashed date is ten characters, so right(10) drops the day name. Without an item at this
    // row, as for row -1 after a clear, the caption stays.
    if (QListWidgetItem* item = ListCUDates->item(row))
        lblSelectedfile_Caption = ComingUpList + " " + item->text().right(10);
}

// Must run before the first click, which uses the movie and the list made here.
void frmMovieData::buildComingUp()
{
    auto* box = new QVBoxLayout(PicSwf);
    ShockwaveFlash1 = new FlashMovie(PicSwf);
    ShockwaveFlash1->setObjectName("ShockwaveFlash1");
    ShockwaveFlash1->loadTemplate(FlashTemplate::ComingUp);
    box->addWidget(ShockwaveFlash1);
    ListCUDates = new QListWidget(PicSwf);
    ListCUDates->setObjectName("ListCUDates");
    ListCUDates->setMinimumWidth(2000 / 15);
    ListCUDates->hide();
    box->addWidget(ListCUDates);
    ErrorTrap::connect(
        CmdComingUp, &QPushButton::clicked, this, "Error in Coming Up CMUP", [this] { CmdComingUp_Click(); });
    ErrorTrap::connect(ListCUDates, &QListWidget::currentRowChanged, this, "Error in Coming Up CMUP",
        [this](int row) { ListCUDates_Click(row); });
}
