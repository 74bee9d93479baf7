#include "frmMsgBox.h"

#include "DialogLook.h"
#include "Twips.h"

#include <QFrame>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
QPointer<frmMsgBox> s_instance;
}

frmMsgBox* frmMsgBox::instance()
{
    if (!existing()) s_instance = new frmMsgBox;
    return s_instance;
}

frmMsgBox* frmMsgBox::existing() { return s_instance && s_instance->isOpen() ? s_instance.data() : nullptr; }

void frmMsgBox::ShowMessage(const QString& text)
{
    frmMsgBox* box = instance();
    box->lblMsg->setText(text);
    box->bringToFront();
}

frmMsgBox::frmMsgBox()
    : SharedDialog(4950, 3225, Placement::TopMost)
{
    setWindowTitle(QStringLiteral("Message!"));
    Frame1 = new QFrame(this);
    Frame1->setFrameShape(QFrame::StyledPanel);
    lblMsg = new QLabel(Frame1);
    lblMsg->setFixedSize(twips(3855), twips(1935));
    styleMessageLabel(lblMsg);
    auto* frameLayout = new QVBoxLayout(Frame1);
    frameLayout->addWidget(lblMsg, 0, Qt::AlignCenter);

    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setDefault(true);
    setCancelButton(cmdOK);
    connect(cmdOK, &QPushButton::clicked, this, &QWidget::close);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Frame1);
    layout->addWidget(cmdOK, 0, Qt::AlignHCenter);
}
