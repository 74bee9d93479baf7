#include "frmShowPNG.h"

#include "core/Forms.h"
#include "frmPref.h"
#include "news/frmNewsRelevant.h"
#include "platform/ErrorTrap.h"
#include "platform/SharedHelpers.h"
#include "platform/WinPath.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

template <class W> W* named(W* widget, const char* name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

QLineEdit* timeBox(const char* name)
{
    auto* box = named(new QLineEdit, name);
    box->setMaximumWidth(60);
    return box;
}

// The file browser's code for each mode's picture.
QString browseCode(const QString& mode)
{
    if (mode == u"NOWONLY") return QStringLiteral("5");
    if (mode == u"BACKIN") return QStringLiteral("9");
    if (mode == u"NOWNEXT") return QStringLiteral("10");
    return QStringLiteral("4");
}

}

frmShowPNG::frmShowPNG()
{
    setObjectName(QStringLiteral("frmShowPNG"));
    setWindowTitle(QStringLiteral("Preview"));
    lblMode = named(new QLabel, "lblMode");
    lblPNGFile = named(new QLabel, "lblPNGFile");
    lbltop = named(new QLabel, "lbltop");
    lblLeft = named(new QLabel, "lblLeft");
    lblFontName = named(new QLabel, "lblFontName");
    lblFontSize = named(new QLabel, "lblFontSize");
    picPreview = named(new QLabel, "picPreview");
    picPreview->setMinimumSize(390, 130);
    picPreview->setFrameShape(QFrame::Box);

    Picture2 = named(new QFrame, "Picture2");
    Label2 = named(new QLabel(QStringLiteral("Now Timing")), "Label2");
    txtNowIn = timeBox("txtNowIn");
    txtNowOut = timeBox("txtNowOut");
    Command1 = named(new QPushButton(QStringLiteral("IN")), "Command1");
    Command2 = named(new QPushButton(QStringLiteral("OUT")), "Command2");
    auto* now = new QHBoxLayout(Picture2);
    for (QWidget* w : std::initializer_list<QWidget*> { Label2, txtNowIn, Command1, txtNowOut, Command2 })
        now->addWidget(w);
    Picture1 = named(new QFrame, "Picture1");
    txtNextIn = timeBox("txtNextIn");
    txtNextOut = timeBox("txtNextOut");
    auto* next = new QHBoxLayout(Picture1);
    next->addWidget(new QLabel(QStringLiteral("Next Timing")));
    next->addWidget(txtNextIn);
    next->addWidget(txtNextOut);
    Label5 = named(new QLabel(QStringLiteral("Preview")), "Label5");
    Command6 = named(new QPushButton(QStringLiteral("PLAY")), "Command6");
    cmdOK = named(new QPushButton(QStringLiteral("OK")), "cmdOK");
    cmdChange = named(new QPushButton(QStringLiteral("CHANGE")), "cmdChange");
    cmdExit = named(new QPushButton(QStringLiteral("Exit")), "cmdExit");

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(picPreview);
    auto* facts = new QGridLayout;
    const std::pair<const char*, QLabel*> rows[] = { { "Mode", lblMode }, { "File", lblPNGFile },
        { "Top", lbltop }, { "Left", lblLeft }, { "Font", lblFontName }, { "Size", lblFontSize } };
    int r = 0;
    for (const auto& [caption, label] : rows) {
        facts->addWidget(new QLabel(QLatin1String(caption)), r, 0);
        facts->addWidget(label, r++, 1);
    }
    layout->addLayout(facts);
    layout->addWidget(Picture2);
    layout->addWidget(Picture1);
    auto* buttons = new QHBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*> { Label5, Command6, cmdChange, cmdOK, cmdExit })
        buttons->addWidget(w);
    layout->addLayout(buttons);

    const QString message = QStringLiteral("Error in Preview PNG");
    ErrorTrap::connect(cmdOK, &QPushButton::clicked, this, message, [this] { cmdOK_Click(); });
    ErrorTrap::connect(cmdChange, &QPushButton::clicked, this, message, [this] { cmdChange_Click(); });
    ErrorTrap::connect(Command6, &QPushButton::clicked, this, message, [this] { Command6_Click(); });
    connect(cmdExit, &QPushButton::clicked, this, &QWidget::close);
}

void frmShowPNG::showTimingFor(const QString& mode)
{
    const bool nowNext = mode == u"NOWNEXT", backIn = mode == u"BACKIN";
    if (nowNext || mode == u"NOWONLY") {
        Picture2->setVisible(nowNext);
        Picture1->setVisible(nowNext);
    }
    for (QWidget* w :
        std::initializer_list<QWidget*> { Label2, txtNowIn, txtNowOut, Command1, Command2, Label5, Command6 })
        w->setVisible(!backIn);
    Command6_Click();
}

void frmShowPNG::Command6_Click()
{
    QImage picture;
    ErrorTrap::ignore(QStringLiteral("PNGPREVIEW"), [&] {
        if (!lblPNGFile->text().isEmpty()) picture.load(WinPath::toLocal(lblPNGFile->text()));
    });
    picPreview->setPixmap(picture.isNull() ? QPixmap()
                                           : QPixmap::fromImage(picture.scaled(picPreview->size(),
                                               Qt::KeepAspectRatio, Qt::SmoothTransformation)));
}

void frmShowPNG::cmdOK_Click()
{
    const QString mode = lblMode->text();
    if (mode == u"BREAKING") {
        if (auto* news = Forms::find<frmNewsRelevant>(QLatin1String(frmNewsRelevant::WindowName))) {
            news->txtBNMarginTop->setText(lbltop->text());
            news->txtBNMarginLeft->setText(lblLeft->text());
            news->txtTextIn->setText(txtNowIn->text());
            news->txtTextOut->setText(txtNowOut->text());
            news->CD4(lblPNGFile->text());
        }
        return;
    }
    auto* settings = Forms::find<frmPref>(QStringLiteral("frmPref"));
    if (!settings) return;
    if (mode == u"NOWONLY") {
        settings->txtOnlyNowLeft->setText(lblLeft->text());
        settings->txtOnlyNowTop->setText(lbltop->text());
        settings->CD5(lblPNGFile->text());
    } else if (mode == u"NOWNEXT") {
        settings->txtNNMarginLeft->setText(lblLeft->text());
        settings->txtNNMarginTop->setText(lbltop->text());
        settings->txtNowIn->setText(txtNowIn->text());
        settings->txtNowOut->setText(txtNowOut->text());
        settings->txtNextIn->setText(txtNextIn->text());
        settings->txtNextOut->setText(txtNextOut->text());
        settings->CD11(lblPNGFile->text());
    } else if (mode == u"BACKIN") {
        settings->txtBackInMarginLeft->setText(lblLeft->text());
        settings->txtBackInMarginTop->setText(lbltop->text());
        settings->txtBackinIn->setText(txtNowIn->text());
        settings->txtBackinOut->setText(txtNowOut->text());
        settings->CD9(lblPNGFile->text());
    }
}

void frmShowPNG::cmdChange_Click()
{
    SharedHelpers::ShowBrowse(QStringLiteral("Select Breaking News PNG/TGA"), QStringLiteral("*.png;*.tga"),
        browseCode(lblMode->text()));
}
