#include "frmViewFLC.h"

#include "OutputOnAir.h"
#include "core/AppGlobals.h"
#include "core/Forms.h"
#include "core/Settings.h"
#include "engine/frmPlay.h"
#include "frmPref.h"
#include "platform/ErrorTrap.h"
#include "render/FlcPlayer.h"
#include "platform/VbValue.h"
#include "platform/WinPath.h"
#include "ui/Twips.h"
#include "ui/WindowIcon.h"

#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

namespace {
constexpr int PreviewWidth = 4800 / 15;
constexpr int PreviewHeight = 3600 / 15;
}

frmViewFLC::frmViewFLC()
{
    setObjectName(QStringLiteral("frmViewFLC"));
    setWindowTitle(QStringLiteral("Quick View FLC"));
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(twips(8985), twips(4815));
    File1 = new QListWidget;
    File1->setObjectName(QStringLiteral("File1"));
    File1->setFont(QFont(QStringLiteral("Arial"), 9.75));
    MasFLCPlayer1 = new FlcPlayer;
    MasFLCPlayer1->setObjectName(QStringLiteral("MasFLCPlayer1"));
    MasFLCPlayer1->setFixedSize(PreviewWidth, PreviewHeight);
    MasFLCPlayer1->hide();
    Slider1 = new QSlider(Qt::Vertical);
    Slider1->setObjectName(QStringLiteral("Slider1"));
    Slider1->setTickPosition(QSlider::TicksRight);
    Slider1->setTickInterval(500);
    Slider1->setPageStep(5);
    lblOffset = new QLabel(QStringLiteral("0"));
    lblOffset->setObjectName(QStringLiteral("lblOffset"));
    lblOffset->setAlignment(Qt::AlignCenter);
    cmdOK = new QPushButton(QStringLiteral("&OK"));
    cmdOK->setDefault(true);
    cmdCancel = new QPushButton(QStringLiteral("E&xit"));
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(File1);
    auto* middle = new QVBoxLayout;
    middle->addWidget(MasFLCPlayer1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    middle->addLayout(buttons);
    layout->addLayout(middle);
    auto* offset = new QVBoxLayout;
    offset->addWidget(Slider1, 1, Qt::AlignHCenter);
    offset->addWidget(lblOffset);
    layout->addLayout(offset);
    const QString message = QStringLiteral("Error in Quick View FLC FLC");
    ErrorTrap::connect(File1, &QListWidget::itemClicked, this, message, [this] { File1_Click(); });
    ErrorTrap::connect(Slider1, &QSlider::valueChanged, this, message, [this] { Slider1_Change(); });
    ErrorTrap::connect(cmdOK, &QPushButton::clicked, this, message, [this] { cmdOK_Click(); });
    ErrorTrap::connect(cmdCancel, &QPushButton::clicked, this, message, [this] { cmdCancel_Click(); });
    // The player keeps the preview's size whatever the animation's own.
    connect(MasFLCPlayer1, &FlcPlayer::SizeChanged, this,
        [this] { MasFLCPlayer1->setFixedSize(PreviewWidth, PreviewHeight); });
}

QString frmViewFLC::folder() const { return App.DataFolder + QStringLiteral("\\ads"); }

void frmViewFLC::Form_Load()
{
    Slider1->setMaximum(int(Vb::roundHalfEven(App.ScaleY * 600)));
    setWindowIcon(IconMain::icon(QStringLiteral("AAA")));
    MasFLCPlayer1->show();
    File1->clear();
    ErrorTrap::ignore(QStringLiteral("FLCLIST"), [this] {
        const QDir dir(WinPath::toLocal(folder()));
        File1->addItems(
            dir.entryList({ QStringLiteral("*.flc") }, QDir::Files, QDir::Name | QDir::IgnoreCase));
    });
}

void frmViewFLC::File1_Click()
{
    const QListWidgetItem* item = File1->currentItem();
    if (!item) return;
    MasFLCPlayer1->setAutoPlay(true);
    // An animation that cannot be played leaves the preview empty.
    ErrorTrap::ignore(QStringLiteral("FLCPREVIEW"),
        [&] { MasFLCPlayer1->setFileName(WinPath::toLocal(folder() + u'\\' + item->text())); });
    MasFLCPlayer1->setFixedSize(PreviewWidth, PreviewHeight);
}

void frmViewFLC::Slider1_Change()
{
    lblOffset->setText(QString::number(App.OutputHeight - Slider1->value()));
    Settings.scroll.FLCOffSet = Vb::toInteger(Vb::Val(lblOffset->text()));
    if (!OutputOnAir::onAir()) return;
    if (frmPlay* output = OutputOnAir::window())
        output->MasFLCPlayer1->move(output->MasFLCPlayer1->x(), Settings.scroll.FLCOffSet - App.OutputHeight);
}

void frmViewFLC::cmdOK_Click()
{
    if (auto* settings = Forms::find<frmPref>(QStringLiteral("frmPref")))
        settings->txtFLCOffset->setText(lblOffset->text());
}

void frmViewFLC::cmdCancel_Click() { close(); }
