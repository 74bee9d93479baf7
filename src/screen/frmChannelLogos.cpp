#include "frmChannelLogos.h"

#include "FileListing.h"
#include "core/AppGlobals.h"
#include "core/Forms.h"
#include "core/Settings.h"
#include "render/AnimatedGif.h"
#include "platform/ErrorTrap.h"
#include "render/FlashMovie.h"
#include "platform/RuntimeError.h"
#include "platform/SharedHelpers.h"
#include "platform/VbValue.h"
#include "platform/WinPath.h"
#include "ui/Screenshot.h"
#include "ui/WindowIcon.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

const char* const TabNames[LogoCount] = { "Logo1", "Logo2", "Logo3", "Logo4", "Watermark" };
const char* const Ordinals[4] = { "1st", "2nd", "3rd", "4th" };
// The position preview: a screen of 79 x 60 pixels with a block of 17 x 9.
constexpr QSize PreviewScreenSize(79, 60);
constexpr QSize BlockSize(17, 9);
constexpr QSize PreviewBoxSize(180, 120);

QWidget* filled(QWidget* parent, const QColor& colour, QSize size)
{
    auto* box = new QWidget(parent);
    box->setAutoFillBackground(true);
    QPalette palette = box->palette();
    palette.setColor(QPalette::Window, colour);
    box->setPalette(palette);
    box->resize(size);
    return box;
}

// Every handler runs inside the error trap: nothing the operator does here raises past it.
template <class Sender, class Signal>
void handle(QObject* window, Sender* sender, Signal signal, std::function<void()> handler)
{
    ErrorTrap::connect(sender, signal, window, QStringLiteral("Unknown error CHLOGO"), std::move(handler));
}

QPushButton* button(const QString& caption, const QString& name)
{
    auto* b = new QPushButton(caption);
    b->setObjectName(name);
    return b;
}

QLineEdit* box(const QString& name, int width = 60)
{
    auto* edit = new QLineEdit;
    edit->setObjectName(name);
    edit->setFixedWidth(width);
    return edit;
}

}

void frmChannelLogos::registerAtStartUp()
{
    Forms::registerWindow(QString::fromLatin1(WindowName), [] {
        auto* window = new frmChannelLogos;
        window->Form_Load();
        return window;
    });
    // An answer that arrives after the window closed has nowhere to go.
    ReplyRoutes::setBrowse(QStringLiteral("2"), [](QString& path) {
        if (auto* window = Forms::find<frmChannelLogos>(QString::fromLatin1(WindowName))) window->CD2(path);
    });
}

frmChannelLogos::frmChannelLogos()
{
    setObjectName(QString::fromLatin1(WindowName));
    setWindowTitle(QStringLiteral("Channel Logos"));
    setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint
        | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setAttribute(Qt::WA_DeleteOnClose);

    SSTab1 = new QTabWidget;
    SSTab1->setObjectName(QStringLiteral("SSTab1"));
    SSTab1->setToolTip(QStringLiteral("Set the Logos for your channel..."));
    for (int i = 0; i < LogoCount; ++i)
        buildTab(i);
    cmdSave = button(QStringLiteral("&Save"), QStringLiteral("cmdSave"));
    cmdExit = button(QStringLiteral("E&xit"), QStringLiteral("cmdExit"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdSave);
    buttons->addWidget(cmdExit);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(SSTab1);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    for (int i = 0; i < LogoCount; ++i)
        connectHandlers(i);
    handle(this, cmdSave, &QPushButton::clicked, [this] { cmdSave_Click(); });
    handle(this, cmdExit, &QPushButton::clicked, [this] { cmdExit_Click(); });
    Screenshot::attach(this, QStringLiteral("\\CL-channellogos"));
}

void frmChannelLogos::buildTab(int i)
{
    const bool watermark = i == WatermarkIndex;
    auto* page = new QWidget;
    auto* grid = new QGridLayout(page);

    chkShowLogo[i]
        = new QCheckBox(watermark ? QStringLiteral("Show Watermark") : QStringLiteral("Show This Logo"));
    if (!watermark) chkShowLogo[i]->setToolTip(QStringLiteral("Select this option to Show this Logo"));
    grid->addWidget(chkShowLogo[i], 0, 0);
    if (i == 3) {
        chkLiveLogo = new QCheckBox(QStringLiteral("Show Only During LIVE"));
        grid->addWidget(chkLiveLogo, 0, 1);
    }

    auto* left = new QVBoxLayout;
    left->addWidget(buildFileFrame(i));
    if (!watermark) left->addWidget(buildTimeBasedFrame(i));
    left->addStretch();
    grid->addLayout(left, 1, 0);

    auto* right = new QVBoxLayout;
    right->addWidget(buildPositionBlock(i));
    auto* transparency = new QHBoxLayout;
    transparency->addWidget(new QLabel(QStringLiteral("Transparency : (1-255)")));
    txtTransLogo[i] = box(QStringLiteral("txtTransLogo"));
    transparency->addWidget(txtTransLogo[i]);
    transparency->addStretch();
    right->addLayout(transparency);
    if (watermark) {
        auto* seeThrough = new QHBoxLayout;
        seeThrough->addWidget(new QLabel(QStringLiteral("See through Color :")));
        optionSeetColor = new QRadioButton(QStringLiteral("White"));
        optionSeetColor2 = new QRadioButton(QStringLiteral("Black"));
        seeThrough->addWidget(optionSeetColor);
        seeThrough->addWidget(optionSeetColor2);
        right->addLayout(seeThrough);
    }
    chkHideLogoForAds[i]
        = new QCheckBox(watermark ? QStringLiteral("Hide Watermark during Full Screen Ads")
                                  : QStringLiteral("Hide Logo%1 during Full Screen Ads").arg(i + 1));
    right->addWidget(chkHideLogoForAds[i]);
    if (!watermark) {
        auto* timeBased = new QHBoxLayout;
        chkTimebased[i] = new QCheckBox(QStringLiteral("Time based logos from "));
        chkTimebased[i]->setToolTip(
            QStringLiteral("Select this option if %1 logo will be time based - means it "
                           "will change after every set duration.")
                .arg(QLatin1String(Ordinals[i])));
        lblLogoPath[i] = new QLabel(QStringLiteral("---"));
        timeBased->addWidget(chkTimebased[i]);
        timeBased->addWidget(lblLogoPath[i]);
        timeBased->addStretch();
        right->addLayout(timeBased);

        auto* interval = new QHBoxLayout;
        interval->addWidget(new QLabel(QStringLiteral("Interval")));
        txtLogoInterval[i] = box(QStringLiteral("txtLogoInterval"));
        txtLogoInterval[i]->setToolTip(
            QStringLiteral("Set the number of seconds after which Time Based Logos will change"));
        interval->addWidget(txtLogoInterval[i]);
        interval->addWidget(new QLabel(QStringLiteral("Seconds")));
        cmdOpen[i] = button(QStringLiteral("Open"), QStringLiteral("cmdOpen"));
        cmdOpen[i]->setToolTip(QStringLiteral("Directly opens the folder where time based logos are saved."));
        interval->addWidget(cmdOpen[i]);
        interval->addStretch();
        right->addLayout(interval);

        right->addWidget(new QLabel(QStringLiteral("Text For Template Logo :")));
        txtLogoText[i] = box(QStringLiteral("txtLogoText"), 240);
        right->addWidget(txtLogoText[i]);
        FileMulti[i] = new QListWidget(page);
        FileMulti[i]->setObjectName(QStringLiteral("FileMulti"));
        FileMulti[i]->hide();
    }
    right->addStretch();
    grid->addLayout(right, 1, 1);
    SSTab1->addTab(page, QString::fromLatin1(TabNames[i]));
}

QWidget* frmChannelLogos::buildFileFrame(int i)
{
    const bool watermark = i == WatermarkIndex;
    FrameBox[i] = new QGroupBox(watermark ? QStringLiteral("Select Logo") : QStringLiteral("Fixed Logo"));
    auto* layout = new QVBoxLayout(FrameBox[i]);
    FileListLogos[i] = new QListWidget;
    FileListLogos[i]->setObjectName(QStringLiteral("FileListLogos"));
    FileListLogos[i]->setFixedHeight(90);
    layout->addWidget(FileListLogos[i]);
    lblLogoFileName[i] = new QLabel;
    lblLogoFileName[i]->setObjectName(QStringLiteral("lblLogoFileName"));
    layout->addWidget(lblLogoFileName[i]);
    if (!watermark) {
        cmdOpenPNG[i] = button(QStringLiteral("Use PNG/TGA Sequence"), QStringLiteral("cmdOpenPNG"));
        cmdOpenPNG[i]->setToolTip(QStringLiteral("Keep just one file in a folder unless its an animation."));
        layout->addWidget(cmdOpenPNG[i]);
    }
    picContainer[i] = new QWidget;
    picContainer[i]->setObjectName(QStringLiteral("picContainer"));
    picContainer[i]->setFixedSize(PreviewBoxSize);
    DisplayBMP[i] = new QLabel(picContainer[i]);
    DisplayBMP[i]->setObjectName(QStringLiteral("DisplayBMP"));
    DisplayAniGif[i] = new AnimatedGif(picContainer[i]);
    DisplayAniGif[i]->setObjectName(QStringLiteral("DisplayAniGif"));
    DisplaySWF[i] = new FlashMovie(picContainer[i]);
    DisplaySWF[i]->setObjectName(QStringLiteral("DisplaySWF"));
    layout->addWidget(picContainer[i]);
    layout->addWidget(new QLabel(QStringLiteral("Size in Pixels")));
    layout->addWidget(new QLabel(QStringLiteral("Height                 Width")));
    auto* sizes = new QHBoxLayout;
    txtHeight[i] = box(QStringLiteral("txtHeight"));
    txtWidth[i] = box(QStringLiteral("txtWidth"));
    sizes->addWidget(txtHeight[i]);
    sizes->addWidget(txtWidth[i]);
    sizes->addStretch();
    layout->addLayout(sizes);
    return FrameBox[i];
}

QWidget* frmChannelLogos::buildPositionBlock(int i)
{
    auto* frame = new QGroupBox(QStringLiteral("Logo Position : "));
    frame->setObjectName(QStringLiteral("Picture1"));
    auto* grid = new QGridLayout(frame);
    PreviewScreen[i] = filled(nullptr, QColor(40, 40, 60), PreviewScreenSize);
    PreviewScreen[i]->setObjectName(QStringLiteral("PreviewScreen"));
    PreviewScreen[i]->setFixedSize(PreviewScreenSize);
    RedBlock[i] = filled(PreviewScreen[i], Qt::red, BlockSize);
    RedBlock[i]->setObjectName(QStringLiteral("RedBlock"));
    cmdMoveUp[i] = button(QStringLiteral("^"), QStringLiteral("cmdMoveUp"));
    cmdMoveDown[i] = button(QStringLiteral("v"), QStringLiteral("cmdMoveDown"));
    cmdMoveLeft[i] = button(QStringLiteral("<"), QStringLiteral("cmdMoveLeft"));
    cmdMoveRight[i] = button(QStringLiteral(">"), QStringLiteral("cmdMoveRight"));
    grid->addWidget(cmdMoveUp[i], 0, 1);
    grid->addWidget(cmdMoveLeft[i], 1, 0);
    grid->addWidget(PreviewScreen[i], 1, 1);
    grid->addWidget(cmdMoveRight[i], 1, 2);
    grid->addWidget(cmdMoveDown[i], 2, 1);
    lblTop[i] = new QLabel(QStringLiteral("0000"));
    lblTop[i]->setObjectName(QStringLiteral("lblTop"));
    lblLeft[i] = new QLabel(QStringLiteral("0000"));
    lblLeft[i]->setObjectName(QStringLiteral("lblLeft"));
    auto* labels = new QGridLayout;
    labels->addWidget(new QLabel(QStringLiteral("Top")), 0, 0);
    labels->addWidget(lblTop[i], 0, 1);
    labels->addWidget(new QLabel(QStringLiteral("Left")), 1, 0);
    labels->addWidget(lblLeft[i], 1, 1);
    cmdReset[i] = button(QStringLiteral("Reset"), QStringLiteral("cmdReset"));
    labels->addWidget(cmdReset[i], 2, 0, 1, 2);
    grid->addLayout(labels, 0, 3, 3, 1);
    return frame;
}

QWidget* frmChannelLogos::buildTimeBasedFrame(int i)
{
    frameSWFSize[i] = new QGroupBox(QStringLiteral("Set SWF Size"));
    frameSWFSize[i]->setObjectName(QStringLiteral("frameSWFSize"));
    auto* layout = new QVBoxLayout(frameSWFSize[i]);
    fileTimeLogos[i] = new QListWidget;
    fileTimeLogos[i]->setObjectName(QStringLiteral("fileTimeLogos"));
    fileTimeLogos[i]->setFixedHeight(80);
    layout->addWidget(fileTimeLogos[i]);
    auto* preview = new QWidget;
    preview->setFixedSize(PreviewBoxSize);
    shockSWFPreview[i] = new FlashMovie(preview);
    shockSWFPreview[i]->setObjectName(QStringLiteral("shockSWFPreview"));
    layout->addWidget(preview);
    auto* sizes = new QGridLayout;
    sizes->addWidget(new QLabel(QStringLiteral("Height")), 0, 0);
    sizes->addWidget(new QLabel(QStringLiteral("Width")), 0, 1);
    txtSWFHeight[i] = box(QStringLiteral("txtSWFHeight"));
    txtSWFWidth[i] = box(QStringLiteral("txtSWFWidth"));
    sizes->addWidget(txtSWFHeight[i], 1, 0);
    sizes->addWidget(txtSWFWidth[i], 1, 1);
    Command1[i] = button(QStringLiteral("Set"), QStringLiteral("Command1"));
    cmdResetSwf[i] = button(QStringLiteral("Reset"), QStringLiteral("cmdResetSwf"));
    sizes->addWidget(Command1[i], 1, 2);
    sizes->addWidget(cmdResetSwf[i], 1, 3);
    layout->addLayout(sizes);
    frameSWFSize[i]->hide();
    return frameSWFSize[i];
}

// Handlers follow the value-changed signals: a value set from code runs them too.
void frmChannelLogos::connectHandlers(int i)
{
    handle(this, FileListLogos[i], &QListWidget::itemClicked, [this, i] { FileListLogos_Click(i); });
    handle(this, txtHeight[i], &QLineEdit::textChanged, [this, i] { txtHeight_Change(i); });
    handle(this, txtWidth[i], &QLineEdit::textChanged, [this, i] { txtWidth_Change(i); });
    handle(this, cmdMoveUp[i], &QPushButton::clicked, [this, i] { cmdMoveUp_Click(i); });
    handle(this, cmdMoveDown[i], &QPushButton::clicked, [this, i] { cmdMoveDown_Click(i); });
    handle(this, cmdMoveLeft[i], &QPushButton::clicked, [this, i] { cmdMoveLeft_Click(i); });
    handle(this, cmdMoveRight[i], &QPushButton::clicked, [this, i] { cmdMoveRight_Click(i); });
    handle(this, cmdReset[i], &QPushButton::clicked, [this, i] { cmdReset_Click(i); });
    handle(this, chkShowLogo[i], &QCheckBox::toggled, [this, i] { chkShowLogo_Click(i); });
    if (i == WatermarkIndex) return;
    handle(this, cmdOpenPNG[i], &QPushButton::clicked, [this, i] { cmdOpenPNG_Click(i); });
    handle(this, chkTimebased[i], &QCheckBox::toggled, [this, i] { chkTimebased_Click(i); });
    handle(this, cmdOpen[i], &QPushButton::clicked, [this, i] { cmdOpen_Click(i); });
    handle(this, fileTimeLogos[i], &QListWidget::itemClicked, [this, i] { fileTimeLogos_Click(i); });
    handle(this, Command1[i], &QPushButton::clicked, [this, i] { Command1_Click(i); });
    handle(this, cmdResetSwf[i], &QPushButton::clicked, [this, i] { cmdResetSwf_Click(i); });
    handle(this, txtLogoText[i], &QLineEdit::textChanged, [this, i] { txtLogoText_Change(i); });
}

void frmChannelLogos::Form_Load()
{
    IconMain::SetIcon(this, QStringLiteral("AAA"), false);
    const QString logoFiles = App.EditionVideo == 1 || App.EditionHD == 1 || App.EditionMoviePlus == 1
        ? QStringLiteral("*.avi;*.mov;*.jpg;*.bmp;*.swf;*.gif")
        : QStringLiteral("*.jpg;*.bmp;*.swf;*.gif");
    for (int i = 0; i < 4; ++i) {
        fillFileList(FileListLogos[i], App.DataFolder, logoFiles);
        const QString folder = App.DataFolder + QStringLiteral("\\logos%1").arg(i + 1);
        fillFileList(FileMulti[i], folder, QStringLiteral("*.jpg;*.bmp;*.swf;*.gif"));
        lblLogoPath[i]->setText(folder.toLower());
        fillFileList(fileTimeLogos[i], folder, QStringLiteral("*.swf"));
    }
    fillFileList(FileListLogos[WatermarkIndex], App.DataFolder, QStringLiteral("*.jpg;*.bmp;*.gif"));
    for (int i = 0; i < LogoCount; ++i) {
        DisplayBMP[i]->hide();
        DisplayAniGif[i]->hide();
        DisplaySWF[i]->hide();
        txtHeight[i]->setEnabled(false);
        txtWidth[i]->setEnabled(false);
    }
    SSTab1->setCurrentIndex(0);
    LoadLogoControls();
    adjustSize();
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void frmChannelLogos::LoadLogoControls()
{
    for (int i = 0; i < LogoCount; ++i) {
        const LogoFields f = logoFields(i + 1);
        if (f.timeBased) chkTimebased[i]->setChecked(*f.timeBased == 1);
        lblLogoFileName[i]->setText(*f.name);
        txtHeight[i]->setText(QString::number(*f.height));
        txtWidth[i]->setText(QString::number(*f.width));
        chkHideLogoForAds[i]->setChecked(*f.hideForBreaks == 1);
        placeBlock(i, *f.top, *f.left);
        if (f.interval) txtLogoInterval[i]->setText(Vb::Str(*f.interval).trimmed());
        PreviewLogo(*f.name, i);
    }
    for (int i = 0; i < 4; ++i)
        txtTransLogo[i]->setText(QString::number(*logoFields(i + 1).transparency));
    txtTransLogo[WatermarkIndex]->setText(QString::number(Settings.logos.WMARKTRANS));
    (Settings.logos.SEETHRUCOLOR5 == 1 ? optionSeetColor : optionSeetColor2)->setChecked(true);
    for (int i = 0; i < LogoCount; ++i) {
        lblLeft[i]->setText(QString::number(m_blockLeft[i]));
        lblTop[i]->setText(QString::number(m_blockTop[i]));
    }
    for (int i = 0; i < 4; ++i)
        if (chkTimebased[i]->isChecked()) frameSWFSize[i]->show();
    for (int i = 0; i < 4; ++i)
        txtLogoText[i]->setText(*logoFields(i + 1).text);
    for (int i = 0; i < LogoCount; ++i)
        chkShowLogo[i]->setChecked(*logoFields(i + 1).show == 1);
    chkLiveLogo->setChecked(Settings.logos.LiveOnlyLogo4 == 1);
}

void frmChannelLogos::placeBlock(int index, qint32 top, qint32 left)
{
    m_blockTop[index] = top;
    m_blockLeft[index] = left;
    RedBlock[index]->move(qRound(left / 10.0), qRound(top / 10.0));
}

void frmChannelLogos::PreviewLogo(const QString& file, int index)
{
    DisplayBMP[index]->hide();
    DisplayAniGif[index]->hide();
    DisplaySWF[index]->hide();
    txtHeight[index]->setEnabled(false);
    txtWidth[index]->setEnabled(false);
    const QString kind = file.right(3).toUpper();
    // A PNG/TGA sequence is named by one of its pictures, with its full path;
    // that picture is the preview.
    const bool sequence = kind == u"PNG" || kind == u"TGA";
    const QString path = sequence ? file : App.DataFolder + u'\\' + file;
    const bool picture = kind == u"BMP" || kind == u"JPG" || kind == u"GIF";
    try {
        if (picture && !WinPath::fileExists(path)) {
            SharedHelpers::ShowMessage(QStringLiteral("Channel Logo file - ") + file
                + QStringLiteral(" - not found in ") + App.DataFolder);
            if (index < 4) *logoFields(index + 1).show = 0;
            lblLogoFileName[index]->clear();
            return;
        }
        const QString local = WinPath::toLocal(path);
        if (kind == u"BMP" || kind == u"JPG" || sequence) {
            const QImage image(local);
            if (image.isNull()) return;
            DisplayBMP[index]->setPixmap(QPixmap::fromImage(image));
            DisplayBMP[index]->resize(image.size());
            // A sequence's size is the output's business; the boxes keep theirs.
            if (!sequence) {
                txtHeight[index]->setText(QString::number(image.height()));
                txtWidth[index]->setText(QString::number(image.width()));
            }
            DisplayBMP[index]->show();
        } else if (kind == u"GIF") {
            DisplayAniGif[index]->LoadFile(local);
            txtHeight[index]->setText(QString::number(DisplayAniGif[index]->height()));
            txtWidth[index]->setText(QString::number(DisplayAniGif[index]->width()));
            DisplayAniGif[index]->show();
            DisplayAniGif[index]->setFrameNum(1);
            DisplayAniGif[index]->Play();
        } else if (kind == u"SWF") {
            DisplaySWF[index]->setMovie(local);
            txtHeight[index]->setText(QString::number(DisplaySWF[index]->height()));
            txtWidth[index]->setText(QString::number(DisplaySWF[index]->width()));
            txtHeight[index]->setEnabled(true);
            txtWidth[index]->setEnabled(true);
            DisplaySWF[index]->show();
            if (index < 4)
                DisplaySWF[index]->SetVariable(QStringLiteral("txtline1"), *logoFields(index + 1).text);
        }
    } catch (const RuntimeError&) {
        // A picture that cannot be read leaves the preview empty.
    }
}
