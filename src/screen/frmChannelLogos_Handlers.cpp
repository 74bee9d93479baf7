#include "ChannelLogoSave.h"
#include "FileListing.h"
#include "core/AppGlobals.h"
#include "core/DesktopOpener.h"
#include "core/LogoSizeSidecar.h"
#include "core/Settings.h"
#include "engine/Links.h"
#include "engine/OverlaysLink.h"
#include "frmChannelLogos.h"
#include "platform/ErrorTrap.h"
#include "render/FlashMovie.h"
#include "platform/SharedHelpers.h"
#include "platform/VbValue.h"
#include "platform/WinPath.h"
#include "playlist/SessionState.h"
#include "ui/Twips.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>

namespace {

// The largest size a preview takes from a box; beyond it a typed number only makes the preview useless.
constexpr double LargestPreviewSize = 32767;

int previewSize(double number) { return int(qMin(number, LargestPreviewSize)); }

QString logoFolder(int index) { return App.DataFolder + QStringLiteral("\\logos%1").arg(index + 1); }

}

void frmChannelLogos::FileListLogos_Click(int index)
{
    const QListWidgetItem* item = FileListLogos[index]->currentItem();
    if (!item) return;
    lblLogoFileName[index]->setText(item->text());
    PreviewLogo(item->text(), index);
    picContainer[index]->show();
}

void frmChannelLogos::cmdOpenPNG_Click(int index)
{
    SequenceTabIndex = qint16(index);
    SharedHelpers::ShowBrowse(
        QStringLiteral("Select Logo File"), QStringLiteral("*.png;*.tga"), QStringLiteral("2"));
}

void frmChannelLogos::CD2(const QString& path)
{
    lblLogoFileName[SequenceTabIndex]->setText(path);
    PreviewLogo(path, SequenceTabIndex);
    picContainer[SequenceTabIndex]->show();
}

void frmChannelLogos::txtHeight_Change(int index)
{
    const double height = Vb::Val(txtHeight[index]->text());
    if (height > 0) DisplaySWF[index]->resize(DisplaySWF[index]->width(), previewSize(height));
}

void frmChannelLogos::txtWidth_Change(int index)
{
    const double width = Vb::Val(txtWidth[index]->text());
    if (width > 0) DisplaySWF[index]->resize(previewSize(width), DisplaySWF[index]->height());
}

// The block moves one preview pixel, ten output pixels, a press.
void frmChannelLogos::cmdMoveUp_Click(int index)
{
    if (m_blockTop[index] <= 10) return;
    placeBlock(index, m_blockTop[index] - 10, m_blockLeft[index]);
    lblTop[index]->setText(QString::number(m_blockTop[index]));
}

void frmChannelLogos::cmdMoveDown_Click(int index)
{
    if (m_blockTop[index] >= 8500) return;
    placeBlock(index, m_blockTop[index] + 10, m_blockLeft[index]);
    lblTop[index]->setText(QString::number(m_blockTop[index]));
}

void frmChannelLogos::cmdMoveLeft_Click(int index)
{
    if (m_blockLeft[index] <= 10) return;
    placeBlock(index, m_blockTop[index], m_blockLeft[index] - 10);
    lblLeft[index]->setText(QString::number(m_blockLeft[index]));
}

void frmChannelLogos::cmdMoveRight_Click(int index)
{
    if (m_blockLeft[index] >= 11500) return;
    placeBlock(index, m_blockTop[index], m_blockLeft[index] + 10);
    lblLeft[index]->setText(QString::number(m_blockLeft[index]));
}

void frmChannelLogos::cmdReset_Click(int index)
{
    placeBlock(index, 0, 0);
    lblTop[index]->setText(QStringLiteral("0"));
    lblLeft[index]->setText(QStringLiteral("0"));
}

void frmChannelLogos::chkTimebased_Click(int index)
{
    if (chkTimebased[index]->isChecked()) {
        fillFileList(FileMulti[index], logoFolder(index), QStringLiteral("*.jpg;*.bmp;*.swf;*.gif"));
        if (FileMulti[index]->count() == 0) {
            SharedHelpers::ShowMessage(QStringLiteral("No Logo Files in the folder ") + logoFolder(index)
                + QStringLiteral("\r\nPlease copy some logo files and try again..."));
            chkTimebased[index]->setChecked(false);
            return;
        }
        FrameBox[index]->hide();
        frameSWFSize[index]->show();
    } else {
        FrameBox[index]->show();
        frameSWFSize[index]->hide();
    }
}

void frmChannelLogos::cmdOpen_Click(int index) { DesktopOpener::open(WinPath::toLocal(logoFolder(index))); }

QString frmChannelLogos::timeBasedFile(int index) const
{
    const QListWidgetItem* item = fileTimeLogos[index]->currentItem();
    return item ? logoFolder(index) + u'\\' + item->text() : QString();
}

void frmChannelLogos::fileTimeLogos_Click(int index)
{
    const QString file = timeBasedFile(index);
    if (file.isEmpty()) return;
    shockSWFPreview[index]->setMovie(WinPath::toLocal(file));
    shockSWFPreview[index]->Play();
    ReadSwfSizeFile(index);
    Command1_Click(index);
}

void frmChannelLogos::ReadSwfSizeFile(int index)
{
    const QString file = timeBasedFile(index);
    QString height = txtSWFHeight[index]->text();
    QString width = txtSWFWidth[index]->text();
    LogoSizeSidecar::read(file, QStringLiteral("Height"), height);
    LogoSizeSidecar::read(file, QStringLiteral("Width"), width);
    txtSWFHeight[index]->setText(height);
    txtSWFWidth[index]->setText(width);
}

void frmChannelLogos::Command1_Click(int index)
{
    if (Vb::Val(txtSWFHeight[index]->text()) == 0) txtSWFHeight[index]->setText(QStringLiteral("100"));
    if (Vb::Val(txtSWFWidth[index]->text()) == 0) txtSWFWidth[index]->setText(QStringLiteral("150"));
    // Without a chosen file there is no sidecar to write.
    const QString file = timeBasedFile(index);
    if (!file.isEmpty()
        && !LogoSizeSidecar::write(file, txtSWFHeight[index]->text(), txtSWFWidth[index]->text()))
        SharedHelpers::ShowMessage(QStringLiteral("The size was not saved: the file ")
            + LogoSizeSidecar::pathOf(file) + QStringLiteral(" cannot be written."));
    const double height = Vb::Val(txtSWFHeight[index]->text());
    const double width = Vb::Val(txtSWFWidth[index]->text());
    shockSWFPreview[index]->resize(
        twips(previewSize(qMax(width, 0.0)) * 10), twips(previewSize(qMax(height, 0.0)) * 10));
}

void frmChannelLogos::cmdResetSwf_Click(int index)
{
    const FlashMovie* movie = shockSWFPreview[index];
    // A movie whose header cannot be read has no size to give: the boxes stay.
    if (!movie->Movie().isEmpty() && movie->MovieWidth() > 0) {
        txtSWFWidth[index]->setText(QString::number(qint64(movie->TGetPropertyNum(QStringLiteral("/"), 8))));
        txtSWFHeight[index]->setText(QString::number(qint64(movie->TGetPropertyNum(QStringLiteral("/"), 9))));
    }
    Command1_Click(index);
}

void frmChannelLogos::txtLogoText_Change(int index)
{
    *logoFields(index + 1).text = txtLogoText[index]->text();
}

// The watermark goes on or off the running output at once; every other box waits for Save.
void frmChannelLogos::chkShowLogo_Click(int index)
{
    if (index != WatermarkIndex || Session.OnAirFlag != 1) return;
    QCheckBox* show = chkShowLogo[WatermarkIndex];
    if (!show->isChecked()) {
        Links::call(&OverlaysLink::HideWaterMark);
        return;
    }
    const QString name = lblLogoFileName[WatermarkIndex]->text();
    const QString path = App.DataFolder + u'\\' + name;
    bool exists = false;
    ErrorTrap::ignore(
        QStringLiteral("WATERMARK"), [&] { exists = !name.isEmpty() && WinPath::fileExists(path); });
    if (!exists) {
        SharedHelpers::ShowMessage(name.isEmpty() ? QStringLiteral("Select the Watermark Logo file first")
                                                  : QStringLiteral("Invalid Watermark Logo file first"));
        show->setChecked(false);
        return;
    }
    Links::call(&OverlaysLink::ShowWaterMark, path);
}

void frmChannelLogos::cmdSave_Click()
{
    ChannelLogoForm form;
    form.liveOnlyLogo4 = chkLiveLogo->isChecked();
    for (int i = 0; i < LogoCount; ++i) {
        form.show[i] = chkShowLogo[i]->isChecked();
        form.fileName[i] = lblLogoFileName[i]->text();
        form.height[i] = txtHeight[i]->text();
        form.width[i] = txtWidth[i]->text();
        form.hideForBreaks[i] = chkHideLogoForAds[i]->isChecked();
        form.top[i] = m_blockTop[i];
        form.left[i] = m_blockLeft[i];
        form.transparency[i] = txtTransLogo[i]->text();
    }
    for (int i = 0; i < 4; ++i) {
        form.timeBased[i] = chkTimebased[i]->isChecked();
        form.interval[i] = txtLogoInterval[i]->text();
        form.templateText[i] = txtLogoText[i]->text();
    }
    form.seeThroughWhite = optionSeetColor->isChecked();
    const QString refusal = ChannelLogoSave::save(form);
    for (int i = 0; i < LogoCount; ++i)
        txtTransLogo[i]->setText(form.transparency[i]);
    if (!refusal.isEmpty()) SharedHelpers::ShowMessage(refusal);
}

void frmChannelLogos::cmdExit_Click() { close(); }

void frmChannelLogos::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape)
        cmdExit_Click();
    else
        QWidget::keyPressEvent(event);
}
