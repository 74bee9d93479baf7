#include "frmVideoPoint.h"

#include "DayGrid.h"
#include "DaySchedulePanel.h"
#include "ScheduleWindows.h"
#include "media/Cadmer.h"
#include "platform/ErrorTrap.h"
#include "platform/VbValue.h"
#include "playlist/OutputWindow.h"
#include "ui/Twips.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QTime>
#include <QTimer>

frmVideoPoint::frmVideoPoint()
{
    setObjectName(QStringLiteral("frmVideoPoint"));
    auto* layout = new QGridLayout(this);
    Cadmer1 = Players::make(this);
    Cadmer1->setObjectName(QStringLiteral("Cadmer1"));
    Cadmer1->widget()->setMinimumSize(320, 240);
    layout->addWidget(Cadmer1->widget(), 0, 0, 1, 6);
    lblfilename = new QLabel(this);
    lblfilename->setObjectName(QStringLiteral("lblfilename"));
    lblfilename->hide();
    lblPoint = new QLabel(this);
    lblPoint->setObjectName(QStringLiteral("lblPoint"));
    lblPoint->hide();
    layout->addWidget(new QLabel(QStringLiteral("Ad Break Time :"), this), 1, 0, 1, 2);
    lblPlaytime = new QLabel(this);
    lblPlaytime->setObjectName(QStringLiteral("lblPlaytime"));
    layout->addWidget(lblPlaytime, 1, 2, 1, 2);
    int column = 0;
    auto make = [&](QPushButton*& b, const char* name, const char* caption) {
        b = new QPushButton(QString::fromLatin1(caption), this);
        b->setObjectName(QString::fromLatin1(name));
        layout->addWidget(b, 2, column++);
    };
    make(Command6, "Command6", "10 <<");
    make(Command4, "Command4", "<");
    make(Command3, "Command3", ">");
    make(Command5, "Command5", ">> 10");
    make(cmdOK, "cmdOK", "OK");
    make(cmdCancel, "cmdCancel", "Exit");
    ScheduleWindows::dress(this, QStringLiteral("Video Point Fine Tuning"), ScheduleWindows::NoCloseBox,
        cmdCancel, QStringLiteral("\\QD-TBVideoPint"));

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(500);
    const QString trap = QStringLiteral("Error in Video Point ");
    ErrorTrap::connect(Timer1, &QTimer::timeout, this, trap + "TMR", [this](auto&&...) { Timer1_Timer(); });
    ErrorTrap::connect(Command6, &QPushButton::clicked, this, trap + "B10", [this](auto&&...) { step(-10); });
    ErrorTrap::connect(Command4, &QPushButton::clicked, this, trap + "B1", [this](auto&&...) { step(-1); });
    ErrorTrap::connect(Command3, &QPushButton::clicked, this, trap + "F1", [this](auto&&...) { step(1); });
    ErrorTrap::connect(Command5, &QPushButton::clicked, this, trap + "F10", [this](auto&&...) { step(10); });
    ErrorTrap::connect(cmdOK, &QPushButton::clicked, this, trap + "OK", [this](auto&&...) { cmdOK_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, &QWidget::close);
    Timer1->start();
}

// The player owns its picture widget, which sits among ours: it goes first.
frmVideoPoint::~frmVideoPoint() { delete Cadmer1; }

void frmVideoPoint::setPoint(const QString& file, qint64 point, const QString& playTime)
{
    lblfilename->setText(file);
    lblPoint->setText(QString::number(point));
    lblPlaytime->setText(playTime);
}

void frmVideoPoint::Timer1_Timer()
{
    Timer1->stop();
    ShowPointFrame(qint64(Vb::Val(lblPoint->text())));
    resize(width(), twips(5385));
}

void frmVideoPoint::ShowPointFrame(qint64 s)
{
    if (s < 1) return;
    Cadmer1->Open(lblfilename->text(), double(s), double(s) + 0.002, 0);
    Cadmer1->setVolume(0);
    Cadmer1->Play();
}

void frmVideoPoint::step(int seconds)
{
    const qint64 point = qint64(Vb::Val(lblPoint->text())) + seconds;
    if (seconds > 0 ? Cadmer1->Duration() < double(point) : point < 0) return;
    lblPoint->setText(QString::number(point));
    lblPlaytime->setText(
        Vb::timeText(QTime::fromString(lblPlaytime->text(), QStringLiteral("HH:mm:ss")).addSecs(seconds)));
    ShowPointFrame(point);
}

void frmVideoPoint::cmdOK_Click()
{
    if (DaySchedulePanel* panel = DaySchedulePanel::find())
        panel->setCell(panel->Row(), DayGrid::TimeColumn, lblPlaytime->text());
    close();
}
