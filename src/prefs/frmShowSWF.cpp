#include "frmShowSWF.h"

#include "core/AppGlobals.h"
#include "core/Forms.h"
#include "core/Settings.h"
#include "frmPref.h"
#include "platform/ErrorTrap.h"
#include "render/FlashMovie.h"
#include "platform/RuntimeError.h"
#include "platform/WinPath.h"
#include "ui/Twips.h"

#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// A skin that cannot be loaded leaves the preview empty.
void preview(FlashMovie* movie, const QString& windowsPath)
{
    ErrorTrap::ignore(QStringLiteral("SKINPREVIEW"), [&] {
        if (!WinPath::fileExists(windowsPath)) {
            movie->setMovie({});
            return;
        }
        movie->LoadMovie(0, WinPath::toLocal(windowsPath));
        movie->Play();
    });
}

}

frmShowSWF::frmShowSWF()
{
    setObjectName(QStringLiteral("frmShowSWF"));
    setWindowTitle(QStringLiteral(" Select SWF"));
    setFixedSize(twips(6975), twips(3255));
    fileSkinBar = new QListWidget;
    fileSkinBar->setObjectName(QStringLiteral("fileSkinBar"));
    shockPreviewSkin = new FlashMovie;
    shockPreviewSkin->setObjectName(QStringLiteral("shockPreviewSkin"));
    shockPreviewSkin->setFixedSize(twips(3900), twips(1300));
    Command3 = new QPushButton(QStringLiteral("OK"));
    Command4 = new QPushButton(QStringLiteral("EXIT"));
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(fileSkinBar);
    auto* right = new QVBoxLayout;
    right->addWidget(shockPreviewSkin);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Command3);
    buttons->addWidget(Command4);
    right->addLayout(buttons);
    layout->addLayout(right);
    const QString message = QStringLiteral("Error in Select SWF SWF");
    ErrorTrap::connect(
        fileSkinBar, &QListWidget::itemClicked, this, message, [this] { fileSkinBar_Click(); });
    ErrorTrap::connect(Command3, &QPushButton::clicked, this, message, [this] { Command3_Click(); });
    ErrorTrap::connect(Command4, &QPushButton::clicked, this, message, [this] { Command4_Click(); });
}

QString frmShowSWF::folder() const { return App.DataFolder + QStringLiteral("\\skins\\videobar"); }

void frmShowSWF::Form_Load()
{
    if (QWidget* settings = Forms::find(QStringLiteral("frmPref"))) setWindowIcon(settings->windowIcon());
    fileSkinBar->clear();
    ErrorTrap::ignore(QStringLiteral("SKINLIST"), [this] {
        const QDir dir(WinPath::toLocal(folder()));
        fileSkinBar->addItems(
            dir.entryList({ QStringLiteral("*.swf") }, QDir::Files, QDir::Name | QDir::IgnoreCase));
    });
    preview(shockPreviewSkin, Settings.nowNext.BarSkin);
}

void frmShowSWF::fileSkinBar_Click()
{
    if (const QListWidgetItem* item = fileSkinBar->currentItem())
        preview(shockPreviewSkin, folder() + u'\\' + item->text());
}

void frmShowSWF::Command3_Click()
{
    const QListWidgetItem* item = fileSkinBar->currentItem();
    if (!item || !item->isSelected()) return;
    if (auto* settings = Forms::find<frmPref>(QStringLiteral("frmPref")))
        settings->CD11(folder() + u'\\' + item->text());
}

void frmShowSWF::Command4_Click() { close(); }
